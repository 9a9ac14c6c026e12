// The real ExifTool ended or failed in the middle of an in-place write, at the
// moment it copies the complete new version over the photo: the photo is
// afterwards exactly as it was or completely written, never reported as
// written while damaged, and ExifTool's temporary file is gone.
//
// The moment is chosen from inside the child (tests/exiftool/CopyPhaseStop.pm,
// loaded into ExifTool's Perl), so no test depends on when a signal lands.

#include "exiftool/exif_response.h"
#include "exiftool/exiftool.h"
#include "support/hung_exiftool.h"
#include "support/test_files.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

using orv::exiftool;

namespace {

const QString new_date = QStringLiteral("2021:03:04");

} // namespace

class tst_exiftool_interrupted_write : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void child_killed_during_the_copy_data();
    void child_killed_during_the_copy();
    void child_hung_during_the_copy_is_ended_by_shutdown();
    void child_hung_during_the_copy_is_replaced_after_the_time_out();
    void copy_that_cannot_be_finished_fails_the_write();
    void photo_changed_while_its_write_waited_is_left_alone_data();
    void photo_changed_while_its_write_waited_is_left_alone();

private:
    // A fresh copy of the large photo, named `name`.
    QString photo_copy(const QString& name);
    void verify_completely_written(const QString& photo);

    QTemporaryDir dir;
    QString original;
    QImage original_pixels;
};

void tst_exiftool_interrupted_write::initTestCase()
{
    QVERIFY(dir.isValid());
    // Noise does not compress: some megabytes, so the copy writes many blocks.
    QImage noise(1600, 1200, QImage::Format_RGB32);
    QRandomGenerator random(24);
    for (int y = 0; y < noise.height(); ++y) {
        auto* line = reinterpret_cast<quint32*>(noise.scanLine(y));
        for (int x = 0; x < noise.width(); ++x)
            line[x] = random.generate() | 0xff000000u;
    }
    original = dir.filePath(QStringLiteral("original.jpg"));
    QVERIFY(noise.save(original, "JPEG", 95));
    QVERIFY(QFileInfo(original).size() > 1000000);
    QVERIFY(test_files::tag_write_error(original, {QStringLiteral("-IPTC:DateCreated=2019:07:05")}).isEmpty());
    QVERIFY(original_pixels.load(original));
}

void tst_exiftool_interrupted_write::cleanup()
{
    test_support::let_exiftool_run_through();
}

QString tst_exiftool_interrupted_write::photo_copy(const QString& name)
{
    const QString path = dir.filePath(name);
    QFile::remove(path);
    return QFile::copy(original, path) ? path : QString();
}

void tst_exiftool_interrupted_write::verify_completely_written(const QString& photo)
{
    QImage pixels;
    QVERIFY2(pixels.load(photo), "the photo no longer decodes");
    QVERIFY2(pixels == original_pixels, "the photo's pixels changed");
    QCOMPARE(exiftool::read_tags(photo).value(QStringLiteral("IPTC:DateCreated")), new_date);
    QVERIFY(!QFileInfo::exists(photo + QStringLiteral("_exiftool_tmp")));
}

void tst_exiftool_interrupted_write::child_killed_during_the_copy_data()
{
    QTest::addColumn<QString>("moment");
    QTest::addColumn<bool>("written");
    // The photo is open for writing, not a byte changed: sent again, written.
    QTest::newRow("photo opened, untouched") << QStringLiteral("opened") << true;
    // The photo is half overwritten: the complete copy is put back, and the
    // write is not sent again into the damaged photo.
    QTest::newRow("photo half overwritten") << QStringLiteral("copied") << false;
}

void tst_exiftool_interrupted_write::child_killed_during_the_copy()
{
    QFETCH(QString, moment);
    QFETCH(bool, written);
    const QString photo = photo_copy(QStringLiteral("killed.jpg"));
    QVERIFY(!photo.isEmpty());
    const QString flag = dir.filePath(QStringLiteral("killed.flag"));
    QFile::remove(flag);
    test_support::stop_next_exiftool_at(moment, QStringLiteral("kill"), flag);

    QString reason;
    const bool result = exiftool::write_tags(photo, {{QStringLiteral("IPTC:DateCreated"), new_date}}, &reason);
    QVERIFY2(QFileInfo::exists(flag), "ExifTool never reached the copy");
    QCOMPARE(result, written);
    QCOMPARE(reason.isEmpty(), written);
    if (!written)
        QVERIFY2(reason.contains(QStringLiteral("completed from ExifTool's copy")), qPrintable(reason));
    test_support::let_exiftool_run_through();
    verify_completely_written(photo);
}

void tst_exiftool_interrupted_write::child_hung_during_the_copy_is_ended_by_shutdown()
{
    const QString photo = photo_copy(QStringLiteral("hung.jpg"));
    QVERIFY(!photo.isEmpty());
    const QString flag = dir.filePath(QStringLiteral("hung.flag"));
    QFile::remove(flag);
    test_support::stop_next_exiftool_at(QStringLiteral("copied"), QStringLiteral("stop"), flag);

    orv::owned_response write = exiftool::write_tags_async(photo, {{QStringLiteral("IPTC:DateCreated"), new_date}});
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(flag), 30000);
    // The child hangs half-way through the copy; quitting ends it.
    exiftool::shutdown();
    QString reason;
    QVERIFY(!exiftool::tags_written_by(std::move(write), {{QStringLiteral("IPTC:DateCreated"), new_date}}, &reason));
    QVERIFY2(reason.contains(QStringLiteral("completed from ExifTool's copy")), qPrintable(reason));
    test_support::let_exiftool_run_through();
    verify_completely_written(photo);
}

void tst_exiftool_interrupted_write::child_hung_during_the_copy_is_replaced_after_the_time_out()
{
    const QString photo = photo_copy(QStringLiteral("timed_out.jpg"));
    QVERIFY(!photo.isEmpty());
    const QString flag = dir.filePath(QStringLiteral("timed_out.flag"));
    QFile::remove(flag);
    test_support::stop_next_exiftool_at(QStringLiteral("copied"), QStringLiteral("stop"), flag);
    exiftool::set_request_timeout_for_tests(test_support::hung_exiftool_timeout_ms);
    const auto program_time_out = qScopeGuard([] { exiftool::set_request_timeout_for_tests(60000); });

    // The child hangs half-way through the copy until the write times out.
    QString reason;
    QVERIFY(!exiftool::write_tags(photo, {{QStringLiteral("IPTC:DateCreated"), new_date}}, &reason));
    QVERIFY2(QFileInfo::exists(flag), "ExifTool never reached the copy");
    QVERIFY2(reason.contains(QStringLiteral("may have been changed")), qPrintable(reason));
    // The next request replaces the hung child; what it left of the photo is
    // completed from its copy, not deleted, and the write is not sent again.
    QCOMPARE(exiftool::read_tags(photo).value(QStringLiteral("IPTC:DateCreated")), new_date);
    verify_completely_written(photo);
}

void tst_exiftool_interrupted_write::copy_that_cannot_be_finished_fails_the_write()
{
    // As on a full disk: ExifTool cannot finish the copy over the photo, says
    // "Couldn't overwrite in place" and renames its copy over the name. The
    // write does not count as written in place.
    const QString photo = photo_copy(QStringLiteral("unfinished.jpg"));
    QVERIFY(!photo.isEmpty());
    const QString flag = dir.filePath(QStringLiteral("unfinished.flag"));
    QFile::remove(flag);
    test_support::stop_next_exiftool_at(QStringLiteral("copied"), QStringLiteral("fail"), flag);

    QString reason;
    QVERIFY(!exiftool::write_tags(photo, {{QStringLiteral("IPTC:DateCreated"), new_date}}, &reason));
    QVERIFY2(QFileInfo::exists(flag), "ExifTool never reached the copy");
    QVERIFY2(reason.contains(QStringLiteral("Couldn't overwrite in place")), qPrintable(reason));
    test_support::let_exiftool_run_through();
    verify_completely_written(photo);
}

void tst_exiftool_interrupted_write::photo_changed_while_its_write_waited_is_left_alone_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("reason");
    QTest::newRow("written over in place") << "written over" << "was changed by another program";
    QTest::newRow("another file moved over it") << "moved over" << "was changed by another program";
    QTest::newRow("deleted") << "deleted" << "no longer exists";
}

void tst_exiftool_interrupted_write::photo_changed_while_its_write_waited_is_left_alone()
{
    QFETCH(QString, change);
    QFETCH(QString, reason);
    const QString first = photo_copy(QStringLiteral("first.jpg"));
    const QString second = photo_copy(QStringLiteral("second.jpg"));
    const QString other = dir.filePath(QStringLiteral("other.jpg"));
    QVERIFY(!first.isEmpty() && !second.isEmpty() && test_files::write_jpeg(other));
    const QString flag = dir.filePath(QStringLiteral("waited.flag"));
    QFile::remove(flag);
    test_support::stop_next_exiftool_at(QStringLiteral("opened"), QStringLiteral("stop"), flag);
    const exif_tag_map tags{{QStringLiteral("IPTC:DateCreated"), new_date}};
    const std::optional<orv::file_identity> second_as_read = orv::file_identity::of(second);

    // ExifTool holds on at the first photo while the second one's write waits.
    orv::owned_response first_write = exiftool::write_tags_async(first, tags);
    QTRY_VERIFY_WITH_TIMEOUT(test_support::exiftool_stopped(), 30000);
    orv::owned_response second_write =
        exiftool::write_tags_async(second, tags, orv::write_mode::create_missing, second_as_read);
    if (change == QLatin1String("written over")) {
        QFile file(second);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QVERIFY(file.write(test_files::bytes(other)) > 0);
    } else if (change == QLatin1String("moved over")) {
        QVERIFY(QFile::remove(second) && QFile::rename(other, second));
    } else {
        QVERIFY(QFile::remove(second));
    }
    const QByteArray left = test_files::bytes(second);
    test_support::continue_exiftool();

    QVERIFY(exiftool::tags_written_by(std::move(first_write), tags));
    QString said;
    QVERIFY(!exiftool::tags_written_by(std::move(second_write), tags, &said));
    QVERIFY2(said.contains(reason), qPrintable(said));
    QCOMPARE(test_files::bytes(second), left);
    QCOMPARE(QFileInfo::exists(second), change != QLatin1String("deleted"));
    test_support::let_exiftool_run_through();
}

QTEST_GUILESS_MAIN(tst_exiftool_interrupted_write)
#include "tst_exiftool_interrupted_write.moc"
