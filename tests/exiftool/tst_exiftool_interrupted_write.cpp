// The real ExifTool ended, hung or was overtaken by another program in the
// middle of a write: afterwards the photo holds its old bytes (or those the
// other program gave it) or its complete new version, what the caller is told
// is what the photo holds, and nothing the write made is left beside it.
//
// The moment is chosen from inside the child (tests/exiftool/CopyPhaseStop.pm,
// loaded into ExifTool's Perl), so no test depends on when a signal lands.

#include "exiftool/exif_response.h"
#include "exiftool/exiftool.h"
#include "support/hung_exiftool.h"
#include "support/test_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using orv::exiftool;

namespace {

const QString new_date = QStringLiteral("2021:03:04");
const exif_tag_map new_tags{{QStringLiteral("IPTC:DateCreated"), new_date}};

// What a program other than Datewell does to `photo`, with `other` (a
// different photo) at hand.
void change_by_another_program(const QString& change, const QString& photo, const QString& other)
{
    if (change == QLatin1String("permissions")) {
        QVERIFY(::chmod(QFile::encodeName(photo).constData(), 0640) == 0);
    } else if (change == QLatin1String("written over")) {
        QFile file(photo);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QVERIFY(file.write(test_files::bytes(other)) > 0);
    } else if (change == QLatin1String("moved over")) {
        QVERIFY(QFile::remove(photo) && QFile::copy(other, photo));
    } else {
        QVERIFY(QFile::remove(photo));
    }
}

} // namespace

class tst_exiftool_interrupted_write : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void photo_touched_while_the_new_version_was_begun_is_never_overwritten_data();
    void photo_touched_while_the_new_version_was_begun_is_never_overwritten();
    void child_killed_after_it_finished_is_sent_the_write_again();
    void write_that_timed_out_leaves_the_photo_as_it_was();
    void photo_changed_while_exiftool_wrote_is_left_alone_data();
    void photo_changed_while_exiftool_wrote_is_left_alone();
    void photo_changed_while_its_write_waited_is_left_alone_data();
    void photo_changed_while_its_write_waited_is_left_alone();

private:
    // A fresh copy of the large photo, named `name`.
    QString photo_copy(const QString& name);
    void verify_completely_written(const QString& photo);
    // Nothing that a write made is left beside the photos.
    void verify_nothing_left_beside();

    QTemporaryDir dir;
    QString original;
    QString other;
    QImage original_pixels;
};

void tst_exiftool_interrupted_write::initTestCase()
{
    QVERIFY(dir.isValid());
    // Noise does not compress: some megabytes, so a copy writes many blocks.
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
    other = dir.filePath(QStringLiteral("other.jpg"));
    QVERIFY(test_files::write_jpeg(other));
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
    verify_nothing_left_beside();
}

void tst_exiftool_interrupted_write::verify_nothing_left_beside()
{
    const QStringList left = QDir(dir.path()).entryList(
        {QStringLiteral("*.datewell-*"), QStringLiteral("*_exiftool_tmp")}, QDir::Files | QDir::Hidden);
    QVERIFY2(left.isEmpty(), qPrintable(left.join(QLatin1String(", "))));
}

void tst_exiftool_interrupted_write::photo_touched_while_the_new_version_was_begun_is_never_overwritten_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("end");
    for (const char* change : {"permissions", "moved over"}) {
        QTest::addRow("%s, child killed", change) << change << "kill";
        QTest::addRow("%s, Datewell quits", change) << change << "quit";
    }
}

void tst_exiftool_interrupted_write::photo_touched_while_the_new_version_was_begun_is_never_overwritten()
{
    QFETCH(QString, change);
    QFETCH(QString, end);
    const QString photo = photo_copy(QStringLiteral("begun.jpg"));
    QVERIFY(!photo.isEmpty());
    const QString flag = dir.filePath(QStringLiteral("begun.flag"));
    QFile::remove(flag);
    test_support::stop_next_exiftool_at(QStringLiteral("created"), QStringLiteral("stop"), flag);

    // ExifTool hangs with the file for the new version made and still empty.
    orv::owned_response write =
        exiftool::write_tags_async(photo, new_tags, orv::write_mode::create_missing, orv::file_identity::of(photo));
    QTRY_VERIFY_WITH_TIMEOUT(test_support::exiftool_stopped(), 30000);
    change_by_another_program(change, photo, other);
    const QByteArray changed = test_files::bytes(photo);
    if (end == QLatin1String("kill"))
        test_support::kill_exiftool();
    else
        exiftool::shutdown();

    QString reason;
    QVERIFY(!exiftool::tags_written_by(std::move(write), new_tags, &reason));
    if (end == QLatin1String("kill"))
        QVERIFY2(reason.contains(QStringLiteral("changed by another program")), qPrintable(reason));
    QCOMPARE(test_files::bytes(photo), changed);
    verify_nothing_left_beside();
}

void tst_exiftool_interrupted_write::child_killed_after_it_finished_is_sent_the_write_again()
{
    const QString photo = photo_copy(QStringLiteral("finished.jpg"));
    QVERIFY(!photo.isEmpty());
    const QString flag = dir.filePath(QStringLiteral("finished.flag"));
    QFile::remove(flag);
    test_support::stop_next_exiftool_at(QStringLiteral("finished"), QStringLiteral("kill"), flag);

    // ExifTool is killed with its work done, before it answers: the write
    // counts as written exactly when the photo holds it.
    QString reason;
    orv::owned_response write =
        exiftool::write_tags_async(photo, new_tags, orv::write_mode::create_missing, orv::file_identity::of(photo));
    QVERIFY2(exiftool::tags_written_by(std::move(write), new_tags, &reason), qPrintable(reason));
    QVERIFY2(QFileInfo::exists(flag), "ExifTool never finished the write");
    test_support::let_exiftool_run_through();
    verify_completely_written(photo);
}

void tst_exiftool_interrupted_write::write_that_timed_out_leaves_the_photo_as_it_was()
{
    const QString photo = photo_copy(QStringLiteral("timed_out.jpg"));
    QVERIFY(!photo.isEmpty());
    const QString flag = dir.filePath(QStringLiteral("timed_out.flag"));
    QFile::remove(flag);
    test_support::stop_next_exiftool_at(QStringLiteral("created"), QStringLiteral("stop"), flag);
    exiftool::set_request_timeout_for_tests(test_support::hung_exiftool_timeout_ms);
    const auto program_time_out = qScopeGuard([] { exiftool::set_request_timeout_for_tests(60000); });

    QString reason;
    QVERIFY(!exiftool::write_tags(photo, new_tags, &reason));
    QVERIFY2(QFileInfo::exists(flag), "ExifTool never began the new version");
    const QString waited = QStringLiteral("%1 seconds").arg(test_support::hung_exiftool_timeout_ms / 1000);
    QVERIFY2(reason.contains(waited), qPrintable(reason));
    QVERIFY2(reason.contains(QStringLiteral("left as it was")), qPrintable(reason));
    // The next request replaces the hung child; the write is not completed
    // behind its caller's back.
    QCOMPARE(exiftool::read_tags(photo).value(QStringLiteral("IPTC:DateCreated")), QStringLiteral("2019:07:05"));
    QCOMPARE(test_files::bytes(photo), test_files::bytes(original));
    verify_nothing_left_beside();
}

void tst_exiftool_interrupted_write::photo_changed_while_exiftool_wrote_is_left_alone_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("reason");
    // ExifTool reads on while it writes: what it makes of bytes changed under
    // it is its own affair, and it may fail with words of its own.
    QTest::newRow("written over in place") << "written over" << "";
    QTest::newRow("another file moved over it") << "moved over" << "was changed by another program";
    QTest::newRow("deleted") << "deleted" << "could not be opened";
}

void tst_exiftool_interrupted_write::photo_changed_while_exiftool_wrote_is_left_alone()
{
    QFETCH(QString, change);
    QFETCH(QString, reason);
    const QString photo = photo_copy(QStringLiteral("overtaken.jpg"));
    QVERIFY(!photo.isEmpty());
    const QString flag = dir.filePath(QStringLiteral("overtaken.flag"));
    QFile::remove(flag);
    test_support::stop_next_exiftool_at(QStringLiteral("created"), QStringLiteral("stop"), flag);

    // Another program changes the photo after ExifTool read it: the new
    // version, made from the old bytes, must not replace the other's.
    orv::owned_response write = exiftool::write_tags_async(photo, new_tags);
    QTRY_VERIFY_WITH_TIMEOUT(test_support::exiftool_stopped(), 30000);
    change_by_another_program(change, photo, other);
    const QByteArray changed = test_files::bytes(photo);
    test_support::continue_exiftool();

    QString said;
    QVERIFY(!exiftool::tags_written_by(std::move(write), new_tags, &said));
    QVERIFY2(!said.isEmpty() && said.contains(reason), qPrintable(said));
    QCOMPARE(test_files::bytes(photo), changed);
    QCOMPARE(QFileInfo::exists(photo), change != QLatin1String("deleted"));
    verify_nothing_left_beside();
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
    QVERIFY(!first.isEmpty() && !second.isEmpty());
    const QString flag = dir.filePath(QStringLiteral("waited.flag"));
    QFile::remove(flag);
    test_support::stop_next_exiftool_at(QStringLiteral("created"), QStringLiteral("stop"), flag);
    const std::optional<orv::file_identity> second_as_read = orv::file_identity::of(second);

    // ExifTool holds on at the first photo while the second one's write waits.
    orv::owned_response first_write = exiftool::write_tags_async(first, new_tags);
    QTRY_VERIFY_WITH_TIMEOUT(test_support::exiftool_stopped(), 30000);
    orv::owned_response second_write =
        exiftool::write_tags_async(second, new_tags, orv::write_mode::create_missing, second_as_read);
    change_by_another_program(change, second, other);
    const QByteArray left = test_files::bytes(second);
    test_support::continue_exiftool();

    QVERIFY(exiftool::tags_written_by(std::move(first_write), new_tags));
    QString said;
    QVERIFY(!exiftool::tags_written_by(std::move(second_write), new_tags, &said));
    QVERIFY2(said.contains(reason), qPrintable(said));
    QCOMPARE(test_files::bytes(second), left);
    QCOMPARE(QFileInfo::exists(second), change != QLatin1String("deleted"));
    verify_nothing_left_beside();
}

QTEST_GUILESS_MAIN(tst_exiftool_interrupted_write)
#include "tst_exiftool_interrupted_write.moc"
