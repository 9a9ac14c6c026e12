// Datewell's own copy of a new version over a photo, watched on a FUSE
// pass-through that the test makes (tests/support/unanswering_disk.py): the
// order of the calls that reach the disk, a disk whose link() answers
// "read-only", another program that writes the photo while the copy waits
// for the disk, and a Datewell killed after its copy, before it set the
// photo's date. Real ExifTool, real files.

#include "exiftool/exiftool.h"
#include "photo_write/in_place_write.h"
#include "photo_write/read_precheck.h"
#include "support/child_process.h"
#include "support/test_files.h"
#include "support/unanswering_disk.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include <signal.h>

#include <vector>

using orv::exiftool;

namespace {

const QString date_tag = QStringLiteral("IPTC:DateCreated");
const QString new_date = QStringLiteral("2021:03:04");
const exif_tag_map new_tags{{date_tag, new_date}};

// A JPEG "photo.jpg" made on `disk`, by its path through the disk; empty
// when it could not be made.
QString photo_on(const test_support::unanswering_disk& disk)
{
    const QString name = QStringLiteral("photo.jpg");
    return test_files::write_jpeg(disk.backing_path(name)) ? disk.mounted_path(name) : QString();
}

} // namespace

class tst_exiftool_copy_on_disk : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void new_version_is_on_the_disk_before_the_photo_is_overwritten();
    void disk_whose_link_answers_read_only_is_written();
    void photo_written_by_another_program_during_the_copy();
    void datewell_killed_before_it_set_the_date();
};

void tst_exiftool_copy_on_disk::cleanup()
{
    exiftool::shutdown();
}

void tst_exiftool_copy_on_disk::new_version_is_on_the_disk_before_the_photo_is_overwritten()
{
    test_support::unanswering_disk::options options;
    options.log_calls = true;
    test_support::unanswering_disk disk(options);
    if (!disk.why_not().isEmpty())
        QSKIP(qPrintable(disk.why_not()));
    // Several photos, all queued at once: ExifTool writes the next ones while
    // those before are put in place.
    const QStringList names{"photo0.jpg", "photo1.jpg", "photo2.jpg", "photo3.jpg", "photo4.jpg", "photo5.jpg"};
    std::vector<orv::owned_response> writes;
    for (const QString& name : names) {
        QVERIFY(test_files::write_jpeg(disk.backing_path(name)));
        writes.push_back(exiftool::write_tags_async(disk.mounted_path(name), new_tags));
    }
    for (size_t i = 0; i < writes.size(); ++i) {
        QString reason;
        QVERIFY2(exiftool::tags_written_by(std::move(writes[i]), new_tags, &reason), qPrintable(reason));
        QCOMPARE(exiftool::read_tags(disk.mounted_path(names.at(int(i)))).value(date_tag), new_date);
    }

    // A power cut at any moment leaves each photo's old bytes, its new ones,
    // or a complete new version on the disk under its complete name: that
    // version and its name are flushed before the first byte of the photo
    // is overwritten, and the photo before the version goes.
    const QStringList calls = disk.calls();
    const QString all = calls.join(QLatin1Char('\n'));
    for (const QString& name : names) {
        const QString photo = QLatin1Char('/') + name;
        const QString complete = photo + QStringLiteral(".datewell-new");
        const int overwritten = calls.indexOf(QStringLiteral("write ") + photo);
        QVERIFY2(overwritten >= 0, qPrintable(name + QLatin1Char('\n') + all));
        // The complete name is made by a rename or a link from the new version.
        int named = -1;
        QString made;
        for (int i = 0; i < calls.size() && named < 0; ++i) {
            const QStringList words = calls.at(i).split(QLatin1Char(' '));
            if ((words.first() == QLatin1String("rename") || words.first() == QLatin1String("link"))
                && words.contains(complete)) {
                named = i;
                made = words.at(1) == complete ? words.value(2) : words.at(1);
            }
        }
        QVERIFY2(named >= 0 && named < overwritten && !made.isEmpty(), qPrintable(name + QLatin1Char('\n') + all));
        QVERIFY2(calls.mid(0, named).contains(QStringLiteral("fsync ") + made), qPrintable(name + QLatin1Char('\n') + all));
        const int name_flushed = calls.indexOf(QStringLiteral("fsyncdir /"), named);
        QVERIFY2(name_flushed > named && name_flushed < overwritten, qPrintable(name + QLatin1Char('\n') + all));

        const int last_written = calls.lastIndexOf(QStringLiteral("write ") + photo);
        const int removed = calls.indexOf(QStringLiteral("unlink ") + complete, last_written);
        QVERIFY2(removed > last_written, qPrintable(name + QLatin1Char('\n') + all));
        const int photo_flushed = calls.indexOf(QStringLiteral("fsync ") + photo, last_written);
        QVERIFY2(photo_flushed > last_written && photo_flushed < removed, qPrintable(name + QLatin1Char('\n') + all));
    }
}

void tst_exiftool_copy_on_disk::disk_whose_link_answers_read_only_is_written()
{
    // The no-replace rename knows no link there; the rename that follows
    // answers for the disk.
    test_support::unanswering_disk::options options;
    options.link_read_only = true;
    test_support::unanswering_disk disk(options);
    if (!disk.why_not().isEmpty())
        QSKIP(qPrintable(disk.why_not()));
    const QString photo = photo_on(disk);
    QVERIFY(!photo.isEmpty());

    QString reason;
    QVERIFY2(exiftool::write_tags(photo, new_tags, &reason), qPrintable(reason));
    QCOMPARE(exiftool::read_tags(photo).value(date_tag), new_date);
    QVERIFY(!QFileInfo::exists(orv::in_place_write::complete_name(photo)));
}

void tst_exiftool_copy_on_disk::photo_written_by_another_program_during_the_copy()
{
    test_support::unanswering_disk disk;
    if (!disk.why_not().isEmpty())
        QSKIP(qPrintable(disk.why_not()));
    const QString backing = disk.backing_path(QStringLiteral("photo.jpg"));
    QVERIFY(test_files::write_jpeg(backing));
    const QString photo = disk.mounted_path(QStringLiteral("photo.jpg"));
    const qint64 old_size = QFileInfo(backing).size();

    // The copy's first write waits for the disk; meanwhile another program
    // appends to the photo, past its disk's back.
    disk.stop_answering_from_write_to(QStringLiteral("/photo.jpg"));
    orv::owned_response write = exiftool::write_tags_async(photo, new_tags);
    QTRY_VERIFY_WITH_TIMEOUT(disk.holding(), 30000);
    {
        QFile file(backing);
        QVERIFY(file.open(QIODevice::Append));
        QVERIFY(file.write(QByteArray(200000, 'x')) == 200000);
    }
    disk.answer_again();

    // The photo holds neither version: it is not written, and its complete
    // new version stays, named.
    QString reason;
    QVERIFY(!exiftool::tags_written_by(std::move(write), new_tags, &reason));
    const QString kept = orv::in_place_write::complete_name(photo);
    QVERIFY2(reason.contains(QStringLiteral("changed by another program")) && reason.contains(kept),
             qPrintable(reason));
    QVERIFY(QFileInfo::exists(kept));
    QCOMPARE(QFileInfo(photo).size(), old_size + 200000);
    QVERIFY(test_files::bytes(kept).size() != old_size);
}

void tst_exiftool_copy_on_disk::datewell_killed_before_it_set_the_date()
{
    test_support::unanswering_disk disk;
    if (!disk.why_not().isEmpty())
        QSKIP(qPrintable(disk.why_not()));
    const QString photo = photo_on(disk);
    QVERIFY(!photo.isEmpty());
    const QString kept = orv::in_place_write::complete_name(photo);

    // Datewell has copied the new version over the photo and waits for the
    // disk to set its date when it is killed.
    disk.stop_answering_from_call(QStringLiteral("utimens"), QStringLiteral("/photo.jpg"));
    QProcess datewell;
    datewell.start(test_support::helper_path(QStringLiteral("helper_write_until_killed")),
                   {photo, QStringLiteral("2021:03:04 05:06:07+00:00")});
    QVERIFY(datewell.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(disk.holding(), 30000);
    QVERIFY(::kill(pid_t(datewell.processId()), SIGKILL) == 0);
    disk.drop_held_calls();
    QVERIFY(datewell.waitForFinished());
    QVERIFY(QFileInfo::exists(kept));
    QCOMPARE(test_files::bytes(photo), test_files::bytes(kept));
    // The kept copy carries the date the write was to give the photo.
    const qint64 new_time = QDateTime(QDate(2021, 3, 4), QTime(5, 6, 7), Qt::UTC).toSecsSinceEpoch() * 1000000000LL;
    QCOMPARE(test_files::modification_time_ns(kept), new_time);
    QVERIFY(test_files::modification_time_ns(photo) != new_time);

    // The next read gives the photo the date the write had for it, then
    // removes the kept copy, and says so.
    orv::read_precheck found;
    const exif_tag_map tags = exiftool::tags_read_by(exiftool::read_tags_async(photo, true), &found);
    QCOMPARE(tags.value(date_tag), new_date);
    QVERIFY2(found.refusal.isEmpty(), qPrintable(found.refusal));
    QCOMPARE(test_files::modification_time_ns(photo), new_time);
    QVERIFY(!QFileInfo::exists(kept));
    const QString notes = found.notes.join(QLatin1Char('\n'));
    QVERIFY2(notes.contains(QStringLiteral("modification date")) && notes.contains(kept), qPrintable(notes));
    // Nothing of Datewell's is left beside the photo.
    QCOMPARE(QDir(disk.backing_path(QString()))
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("photo.jpg")});
}

QTEST_GUILESS_MAIN(tst_exiftool_copy_on_disk)

#include "tst_exiftool_copy_on_disk.moc"
