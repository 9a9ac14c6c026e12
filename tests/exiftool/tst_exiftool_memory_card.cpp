// Photos on an exFAT memory card (a loop-mounted image the test makes): there
// the status-change time is the modification time, and a program that
// rewrites a photo keeping its size and setting its modification time back
// leaves size and times as they were. Such a change is still noticed, so no
// write computed from the photo as it was read goes over it; and a write
// puts its new version in place on the card as on any other disk.
//
// Needs root, exfatprogs and either the kernel's exFAT or exfat-fuse; skips
// itself where the card cannot be made.

#include "exiftool/exiftool.h"
#include "photo_write/file_identity.h"
#include "support/child_process.h"
#include "support/test_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using orv::exiftool;

namespace {

const QString read_date = QStringLiteral("2019:07:05");
const QString other_date = QStringLiteral("2019:07:06");
const QString new_date = QStringLiteral("2021:03:04");

bool ran(const QString& program, const QStringList& arguments, QString* output = nullptr)
{
    const test_support::child_result result = test_support::run_program(program, arguments);
    if (output)
        *output = result.stdout_text().trimmed();
    return !result.crashed_or_failed();
}

QString iptc_date(const QString& photo)
{
    return exiftool::read_tags(photo).value(QStringLiteral("IPTC:DateCreated"));
}

} // namespace

class tst_exiftool_memory_card : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void photo_rewritten_keeping_size_and_times_is_not_written_over();
    void write_puts_the_new_version_in_place_on_the_card();

private:
    // A photo on the card, named `name`, with read_date.
    QString photo_on_card(const QString& name);

    QTemporaryDir dir;
    QString card;        // where the card is mounted
    QString loop_device; // set up for exfat-fuse; empty when the kernel mounted the image
    bool mounted = false;
};

void tst_exiftool_memory_card::initTestCase()
{
    QVERIFY(dir.isValid());
    if (::geteuid() != 0)
        QSKIP("Mounting a memory card image needs root.");
    if (QStandardPaths::findExecutable(QStringLiteral("mkfs.exfat")).isEmpty())
        QSKIP("mkfs.exfat (exfatprogs) is not installed.");
    const QString image = dir.filePath(QStringLiteral("card.img"));
    card = dir.filePath(QStringLiteral("card"));
    QVERIFY(QDir().mkpath(card));
    QFile file(image);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(64 * 1024 * 1024));
    file.close();
    QVERIFY(ran(QStringLiteral("mkfs.exfat"), {image}));

    mounted = ran(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("exfat"), QStringLiteral("-o"),
                                            QStringLiteral("loop"), image, card});
    if (!mounted && !QStandardPaths::findExecutable(QStringLiteral("mount.exfat-fuse")).isEmpty()
        && ran(QStringLiteral("losetup"), {QStringLiteral("-f"), QStringLiteral("--show"), image}, &loop_device)) {
        mounted = ran(QStringLiteral("mount.exfat-fuse"), {loop_device, card});
        if (!mounted) {
            ran(QStringLiteral("losetup"), {QStringLiteral("-d"), loop_device});
            loop_device.clear();
        }
    }
    if (!mounted)
        QSKIP("An exFAT image cannot be mounted here (neither the kernel's exFAT nor exfat-fuse).");
}

void tst_exiftool_memory_card::cleanupTestCase()
{
    exiftool::shutdown(); // ExifTool lets go of the card
    if (mounted)
        QVERIFY(ran(QStringLiteral("umount"), {card}));
    if (!loop_device.isEmpty())
        QVERIFY(ran(QStringLiteral("losetup"), {QStringLiteral("-d"), loop_device}));
}

QString tst_exiftool_memory_card::photo_on_card(const QString& name)
{
    const QString made = dir.filePath(name);
    const QString photo = QDir(card).filePath(name);
    if (!test_files::write_jpeg(made)
        || !test_files::set_tags(made, {QStringLiteral("-IPTC:DateCreated=") + read_date})
        || !QFile::copy(made, photo))
        return {};
    return photo;
}

void tst_exiftool_memory_card::photo_rewritten_keeping_size_and_times_is_not_written_over()
{
    const QString photo = photo_on_card(QStringLiteral("rewritten.jpg"));
    QVERIFY(!photo.isEmpty());
    const std::optional<orv::file_identity> as_read = orv::file_identity::of(photo);
    QVERIFY(as_read);

    // Another program changes the date in place, keeping the file's size and
    // setting its modification time back.
    QVERIFY(ran(QStringLiteral("exiftool"), {QStringLiteral("-P"), QStringLiteral("-overwrite_original_in_place"),
                                             QStringLiteral("-IPTC:DateCreated=") + other_date, photo}));
    std::optional<orv::file_identity> now = orv::file_identity::of(photo);
    QVERIFY(now);
    QCOMPARE(now->size, as_read->size);
    QCOMPARE(now->modified_ns, as_read->modified_ns);
    QCOMPARE(now->status_changed_ns, as_read->status_changed_ns);
    QVERIFY(*now != *as_read);

    QString reason;
    const exif_tag_map tags{{QStringLiteral("IPTC:DateCreated"), new_date}};
    QVERIFY(!exiftool::tags_written_by(
        exiftool::write_tags_async(photo, tags, orv::write_mode::create_missing, as_read), tags, &reason));
    QVERIFY2(reason.contains(QStringLiteral("changed by another program")), qPrintable(reason));
    QCOMPARE(iptc_date(photo), other_date);
}

void tst_exiftool_memory_card::write_puts_the_new_version_in_place_on_the_card()
{
    const QString photo = photo_on_card(QStringLiteral("written.jpg"));
    QVERIFY(!photo.isEmpty());
    const exif_tag_map tags{{QStringLiteral("IPTC:DateCreated"), new_date},
                            {QStringLiteral("System:FileModifyDate"), QStringLiteral("2021:03:04 05:06:08+00:00")}};
    QString reason;
    QVERIFY2(exiftool::tags_written_by(exiftool::write_tags_async(photo, tags, orv::write_mode::create_missing,
                                                                  orv::file_identity::of(photo)),
                                       tags, &reason),
             qPrintable(reason));
    QCOMPARE(iptc_date(photo), new_date);
    QCOMPARE(QFileInfo(photo).lastModified().toUTC().toString(Qt::ISODate), QStringLiteral("2021-03-04T05:06:08Z"));
    QCOMPARE(QDir(card).entryList({QStringLiteral("*.datewell-*")}, QDir::Files | QDir::Hidden), QStringList());
}

QTEST_GUILESS_MAIN(tst_exiftool_memory_card)
#include "tst_exiftool_memory_card.moc"
