// A write through the bridge on a disk that has room for ExifTool's copy of
// the photo but not for the photo to grow as well, or not for the holes of a
// sparse photo to be filled: it fails with a reason, and every name of the
// photo (the file, a symbolic link to it, another hard link) still holds the
// photo as it was. The disk is a small tmpfs mounted in a mount namespace of
// the helper's own. A disk that fills up after the write was sent (strace
// makes it answer so) leaves the photo its bytes and its dates as well.

#include "support/child_process.h"
#include "support/key_value_lines.h"
#include "support/test_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr int comment_length = 30000;

} // namespace

class tst_exiftool_full_disk : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void write_without_room_to_grow_leaves_every_name_intact_data();
    void write_without_room_to_grow_leaves_every_name_intact();
    void disk_that_fills_before_the_copy_leaves_the_dates_data();
    void disk_that_fills_before_the_copy_leaves_the_dates();

private:
    QTemporaryDir dir;
    QString source;
    QString sparse_source; // a TIFF of some megabytes, most of them zeros
    qint64 new_size = 0;
};

void tst_exiftool_full_disk::initTestCase()
{
    QVERIFY(dir.isValid());
    const test_support::child_result probe =
        test_support::run_program(QStringLiteral("unshare"), {QStringLiteral("-rm"), QStringLiteral("true")});
    if (probe.crashed_or_failed())
        QSKIP("No mount namespace can be made here for a small disk of the test's own.");

    QImage noise(400, 300, QImage::Format_RGB32);
    QRandomGenerator random(4);
    for (int y = 0; y < noise.height(); ++y) {
        auto* line = reinterpret_cast<quint32*>(noise.scanLine(y));
        for (int x = 0; x < noise.width(); ++x)
            line[x] = random.generate() | 0xff000000u;
    }
    source = dir.filePath(QStringLiteral("source.jpg"));
    QVERIFY(noise.save(source, "JPEG", 90));

    // The size the write gives the photo, on a disk with room.
    const QString sized = dir.filePath(QStringLiteral("sized.jpg"));
    QVERIFY(QFile::copy(source, sized));
    const test_support::child_result written = test_support::run_program(
        QStringLiteral("exiftool"), {QStringLiteral("-overwrite_original_in_place"), QStringLiteral("-m"),
                                     QStringLiteral("-Comment=") + QString(comment_length, QLatin1Char('c')), sized});
    QVERIFY2(!written.crashed_or_failed(), qPrintable(written.stderr_text()));
    new_size = QFileInfo(sized).size();
    QVERIFY(new_size > QFileInfo(source).size() + comment_length);

    // Black, uncompressed: its image data is zeros, holes on the disk.
    sparse_source = dir.filePath(QStringLiteral("sparse.tif"));
    const QStringList black{QStringLiteral("-size"),  QStringLiteral("2000x1400"), QStringLiteral("xc:black"),
                            QStringLiteral("-type"),  QStringLiteral("TrueColor"), QStringLiteral("-depth"),
                            QStringLiteral("8"),      QStringLiteral("-compress"), QStringLiteral("none"),
                            sparse_source};
    const test_support::child_result made = test_support::run_program(QStringLiteral("convert"), black);
    QVERIFY2(!made.crashed_or_failed(), qPrintable(made.stderr_text()));
    QVERIFY(QFileInfo(sparse_source).size() > 8000000);
}

void tst_exiftool_full_disk::write_without_room_to_grow_leaves_every_name_intact_data()
{
    QTest::addColumn<QString>("layout");
    QTest::newRow("plain file") << QStringLiteral("plain");
    QTest::newRow("symbolic link") << QStringLiteral("symlink");
    QTest::newRow("hard link") << QStringLiteral("hardlink");
    QTest::newRow("sparse, with a hard link") << QStringLiteral("sparse");
}

void tst_exiftool_full_disk::write_without_room_to_grow_leaves_every_name_intact()
{
    QFETCH(QString, layout);
    const QString disk = dir.filePath(layout);
    QVERIFY(QDir().mkpath(disk));
    const test_support::child_result run = test_support::run_program(
        QStringLiteral("unshare"),
        {QStringLiteral("-rm"), QStringLiteral("sh"), QStringLiteral("-c"),
         QStringLiteral("mount -t tmpfs -o size=24m tmpfs \"$1\" && shift && exec \"$@\""), QStringLiteral("sh"), disk,
         test_support::helper_path(QStringLiteral("helper_full_disk_write")), disk, layout,
         layout == QLatin1String("sparse") ? sparse_source : source, QString::number(new_size),
         QString::number(comment_length)});
    QVERIFY2(!run.crashed_or_failed(), qPrintable(run.stdout_text() + run.stderr_text()));

    const QMap<QString, QString> said = test_support::key_values(run.stdout_lines());
    QCOMPARE(said.value(QStringLiteral("written")), QStringLiteral("0"));
    QVERIFY2(!said.value(QStringLiteral("reason")).isEmpty(), qPrintable(run.stdout_text()));
    QCOMPARE(said.value(QStringLiteral("intact")), QStringLiteral("1"));
    QCOMPARE(said.value(QStringLiteral("temporary")), QStringLiteral("0"));
    if (layout == QLatin1String("symlink"))
        QCOMPARE(said.value(QStringLiteral("link")), QStringLiteral("1"));
}

void tst_exiftool_full_disk::disk_that_fills_before_the_copy_leaves_the_dates_data()
{
    QTest::addColumn<QString>("folder");
    QTest::newRow("temporary folder") << QDir::tempPath();
    QTest::newRow("tmpfs") << QStringLiteral("/dev/shm");
}

void tst_exiftool_full_disk::disk_that_fills_before_the_copy_leaves_the_dates()
{
    // The disk has room when the write is sent; it is full when Datewell
    // reserves the room to copy the new version over the photo (its
    // fallocate() answers "no space left", through strace).
    QFETCH(QString, folder);
    if (!QFileInfo(folder).isDir())
        QSKIP(qPrintable(folder + QStringLiteral(" is not there")));
    const QStringList strace{QStringLiteral("-f"),        QStringLiteral("--seccomp-bpf"),
                             QStringLiteral("-qq"),       QStringLiteral("-o"),
                             QStringLiteral("/dev/null"), QStringLiteral("-e"),
                             QStringLiteral("trace=fallocate"), QStringLiteral("-e"),
                             QStringLiteral("inject=fallocate:error=ENOSPC")};
    if (test_support::run_program(QStringLiteral("strace"), strace + QStringList{QStringLiteral("true")})
            .crashed_or_failed())
        QSKIP("strace cannot run a program here.");
    QTemporaryDir disk(folder + QStringLiteral("/tst_exiftool_full_disk-XXXXXX"));
    QVERIFY(disk.isValid());
    const QString photo = disk.filePath(QStringLiteral("photo.jpg"));
    QVERIFY(QFile::copy(source, photo));
    const qint64 dated = 1500000000LL * 1000000000LL + 123456789;
    QVERIFY(test_files::set_modification_time_ns(photo, dated));

    // LeakSanitizer cannot work in a program that strace traces.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString asan = environment.value(QStringLiteral("ASAN_OPTIONS"));
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       (asan.isEmpty() ? asan : asan + QLatin1Char(':')) + QStringLiteral("detect_leaks=0"));
    const test_support::child_result run = test_support::run_program(
        QStringLiteral("strace"),
        strace + QStringList{test_support::helper_path(QStringLiteral("helper_write_and_report")), photo},
        environment);
    QVERIFY2(!run.crashed_or_failed(), qPrintable(run.stdout_text() + run.stderr_text()));
    const QMap<QString, QString> said = test_support::key_values(run.stdout_lines());
    QCOMPARE(said.value(QStringLiteral("written")), QStringLiteral("0"));
    const QString reason = said.value(QStringLiteral("reason"));
    QVERIFY2(reason.contains(QStringLiteral("left as it is")), qPrintable(reason));
    // Every byte and the modification date as they were; nothing beside it.
    QCOMPARE(test_files::bytes(photo), test_files::bytes(source));
    QCOMPARE(test_files::modification_time_ns(photo), dated);
    QCOMPARE(QDir(disk.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("photo.jpg")});
}

QTEST_GUILESS_MAIN(tst_exiftool_full_disk)
#include "tst_exiftool_full_disk.moc"
