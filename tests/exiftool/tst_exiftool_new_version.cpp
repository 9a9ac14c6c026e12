// Where ExifTool writes a photo's new version and what becomes of it: it is
// never readable by anyone who cannot read the photo, a name that ExifTool
// could write in place can be written, a longer one is refused with its
// cause, and a new version that is gone by the time it is to be put in place
// leaves the photo as it is and is told as such. Real ExifTool, stopped from
// inside at exact points (tests/exiftool/CopyPhaseStop.pm).

#include "exiftool/exiftool.h"
#include "photo_write/new_version_bytes.h"
#include "support/exiftool_reader.h"
#include "support/hung_exiftool.h"
#include "support/test_files.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using orv::exiftool;

namespace {

const QString old_date = QStringLiteral("2019:07:05");
const QString new_date = QStringLiteral("2021:03:04");
const QString date_tag = QStringLiteral("IPTC:DateCreated");
const exif_tag_map new_tags{{date_tag, new_date}};

mode_t mode_of(const QString& path)
{
    struct stat status = {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode : 0;
}

} // namespace

class tst_exiftool_new_version : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void new_version_is_private_while_it_is_written_data();
    void new_version_is_private_while_it_is_written();
    void long_names_data();
    void long_names();
    void new_version_gone_before_it_is_put_in_place();
    void file_too_large_to_hold_in_memory_is_put_in_place_whole();

private:
    // A fresh copy of the photo under `name`, in a folder of its own.
    QString photo(const QString& name);
    // Everything in the photo's folder but the photo, each with all it holds.
    QStringList beside(const QString& photo) const;

    QTemporaryDir dir;
    QString original;
};

void tst_exiftool_new_version::initTestCase()
{
    QVERIFY(dir.isValid());
    original = dir.filePath(QStringLiteral("original.jpg"));
    QVERIFY(test_files::write_jpeg(original));
    QVERIFY(test_files::set_tags(original, {QStringLiteral("-IPTC:DateCreated=") + old_date}));
}

void tst_exiftool_new_version::cleanup()
{
    test_support::let_exiftool_run_through();
}

QString tst_exiftool_new_version::photo(const QString& name)
{
    const QString folder = dir.filePath(QStringLiteral("photos"));
    QDir(folder).removeRecursively();
    const QString path = folder + QLatin1Char('/') + name;
    return QDir().mkpath(folder) && QFile::copy(original, path) ? path : QString();
}

QStringList tst_exiftool_new_version::beside(const QString& photo) const
{
    QStringList found;
    QDirIterator entries(QFileInfo(photo).path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString path = entries.next();
        if (path != photo)
            found << path;
    }
    return found;
}

void tst_exiftool_new_version::new_version_is_private_while_it_is_written_data()
{
    QTest::addColumn<QString>("moment");
    QTest::newRow("ExifTool begins the new version") << QStringLiteral("created");
    QTest::newRow("ExifTool has written it") << QStringLiteral("finished");
}

void tst_exiftool_new_version::new_version_is_private_while_it_is_written()
{
    QFETCH(QString, moment);
    const QString path = photo(QStringLiteral("private.jpg"));
    QVERIFY(!path.isEmpty());
    QVERIFY(::chmod(QFile::encodeName(path).constData(), 0600) == 0);
    const QString flag = dir.filePath(QStringLiteral("private.flag"));
    QFile::remove(flag);
    test_support::stop_next_exiftool_at(moment, QStringLiteral("stop"), flag);

    orv::owned_response write = exiftool::write_tags_async(path, new_tags);
    QTRY_VERIFY_WITH_TIMEOUT(test_support::exiftool_stopped(), 30000);
    // No one but the owner reaches the new version: what lies beside the
    // photo grants no one else a right, whatever the umask made of it.
    const QStringList made = beside(path);
    QVERIFY(!made.isEmpty());
    for (const QString& entry : made) {
        const QString top = QFileInfo(path).path() + QLatin1Char('/')
                            + entry.mid(QFileInfo(path).path().size() + 1).section(QLatin1Char('/'), 0, 0);
        QVERIFY2((mode_of(top) & 077) == 0,
                 qPrintable(QStringLiteral("%1 has the mode %2").arg(top).arg(mode_of(top) & 07777, 0, 8)));
    }
    test_support::continue_exiftool();

    QString reason;
    QVERIFY2(exiftool::tags_written_by(std::move(write), new_tags, &reason), qPrintable(reason));
    QCOMPARE(exiftool::read_tags(path).value(date_tag), new_date);
    QCOMPARE(mode_of(path) & 07777, mode_t(0600));
    QCOMPARE(beside(path), QStringList());
}

void tst_exiftool_new_version::long_names_data()
{
    QTest::addColumn<int>("length"); // in bytes, with the extension
    QTest::addColumn<bool>("written");
    // The longest name of a kept copy adds 39 bytes: ".datewell-new-", the
    // new version's fingerprint and 8 digits more.
    QTest::newRow("200 bytes") << 200 << true;
    QTest::newRow("216 bytes") << 216 << true;
    QTest::newRow("217 bytes") << 217 << false;
    QTest::newRow("255 bytes") << 255 << false;
}

void tst_exiftool_new_version::long_names()
{
    QFETCH(int, length);
    QFETCH(bool, written);
    const QString name = QString(length - 4, QLatin1Char('n')) + QStringLiteral(".jpg");
    const QString path = photo(name);
    QVERIFY(!path.isEmpty());
    const QByteArray before = test_files::bytes(path);

    QString reason;
    QCOMPARE(exiftool::write_tags(path, new_tags, &reason), written);
    if (written) {
        QVERIFY2(reason.isEmpty(), qPrintable(reason));
        QCOMPARE(exiftool::read_tags(path).value(date_tag), new_date);
    } else {
        // Told why, before ExifTool was asked for anything, with the limit
        // that applies to the file's own name.
        QVERIFY2(reason.contains(QStringLiteral("name is too long")), qPrintable(reason));
        QVERIFY2(reason.contains(QStringLiteral("so a file's name may have at most 216 bytes; this one has %1.")
                                     .arg(length)),
                 qPrintable(reason));
        QCOMPARE(test_files::bytes(path), before);
    }
    QCOMPARE(beside(path), QStringList());
}

void tst_exiftool_new_version::new_version_gone_before_it_is_put_in_place()
{
    const QString path = photo(QStringLiteral("gone.jpg"));
    QVERIFY(!path.isEmpty());
    const QByteArray before = test_files::bytes(path);
    const QString flag = dir.filePath(QStringLiteral("gone.flag"));
    QFile::remove(flag);
    test_support::stop_next_exiftool_at(QStringLiteral("finished"), QStringLiteral("stop"), flag);

    orv::owned_response write = exiftool::write_tags_async(path, new_tags);
    QTRY_VERIFY_WITH_TIMEOUT(test_support::exiftool_stopped(), 30000);
    // Another program (a cleaner) removes the new version ExifTool wrote.
    int removed = 0;
    for (const QString& entry : beside(path)) {
        if (QFileInfo(entry).isFile() && QFileInfo(entry).fileName() == QFileInfo(path).fileName()
            && QFile::remove(entry))
            ++removed;
    }
    QCOMPARE(removed, 1);
    test_support::continue_exiftool();

    QString reason;
    QVERIFY(!exiftool::tags_written_by(std::move(write), new_tags, &reason));
    QVERIFY2(reason.contains(QStringLiteral("is gone")) && reason.contains(QStringLiteral("left as it is")),
             qPrintable(reason));
    QCOMPARE(test_files::bytes(path), before);
    QCOMPARE(beside(path), QStringList());
}

void tst_exiftool_new_version::file_too_large_to_hold_in_memory_is_put_in_place_whole()
{
    // A picture of noise, which PNG cannot make smaller than its pixels.
    QImage noise(3400, 3400, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < noise.height(); ++y)
        random.fillRange(reinterpret_cast<quint32*>(noise.scanLine(y)), noise.width());
    const QString path = dir.filePath(QStringLiteral("large.png"));
    QVERIFY(noise.save(path, "PNG", 100));
    QVERIFY(QFileInfo(path).size() > orv::new_version_bytes::most_in_memory);

    QString reason;
    const QString created = QStringLiteral("2021:03:04 05:06:07");
    QVERIFY2(exiftool::write_tags(path, {{QStringLiteral("XMP-xmp:CreateDate"), created}}, &reason),
             qPrintable(reason));

    QCOMPARE(exiftool_reader::value(path, QStringLiteral("XMP-xmp:CreateDate")), created);
    QCOMPARE(QImage(path).convertToFormat(QImage::Format_RGB32), noise);
    QCOMPARE(beside(path).filter(QStringLiteral(".datewell")), QStringList());
}

QTEST_GUILESS_MAIN(tst_exiftool_new_version)

#include "tst_exiftool_new_version.moc"
