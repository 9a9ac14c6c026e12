// The bridge against the real ExifTool when that child misbehaves: it hangs
// in the middle of a load, it is killed during a write, or the program that
// runs it goes away.

#include "exiftool/exiftool.h"
#include "support/child_process.h"
#include "support/hung_exiftool.h"
#include "support/test_files.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <signal.h>
#include <unistd.h>

using orv::exiftool;

class tst_exiftool_faults : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void hung_exiftool_costs_one_time_out_per_load();

private:
    QString dated_jpeg(const QString& name);
    QTemporaryDir dir;
    test_files::file_stock stock;
};

void tst_exiftool_faults::initTestCase()
{
    QVERIFY(dir.isValid());
    exiftool::set_request_timeout_for_tests(test_support::hung_exiftool_timeout_ms);
}

QString tst_exiftool_faults::dated_jpeg(const QString& name)
{
    const QString path = dir.filePath(name);
    const QString date = QStringLiteral("-ExifIFD:DateTimeOriginal=2019:07:05 14:03:59");
    const bool copied = stock.copy(path, date, [&date](const QString& made) {
        return test_files::write_jpeg(made) && test_files::tag_write_error(made, {date}).isEmpty();
    });
    if (!copied)
        return {};
    return path;
}

void tst_exiftool_faults::hung_exiftool_costs_one_time_out_per_load()
{
    QStringList files;
    for (int i = 0; i < 4; ++i)
        files << dated_jpeg(QStringLiteral("load%1.jpg").arg(i));
    QVERIFY(!files.contains(QString()));

    // The loading loop's own pattern: a slot of a running event loop reads
    // file after file and lets pending events run for up to 50 ms between
    // them, never returning to the loop that called it.
    QList<bool> dated;
    QList<qint64> hung;
    QEventLoop outer;
    QTimer::singleShot(0, &outer, [&] {
        for (const QString& file : files) {
            const exif_tag_map tags = exiftool::read_tags(file, true, false);
            dated << tags.contains(QStringLiteral("ExifIFD:DateTimeOriginal"));
            if (hung.isEmpty()) {
                hung = test_support::children_of(QCoreApplication::applicationPid(), QStringLiteral("exiftool"));
                for (qint64 pid : hung)
                    ::kill(pid_t(pid), SIGSTOP);
            }
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 50);
        }
        outer.quit();
    });
    outer.exec();

    QCOMPARE(hung.size(), 1);
    // The read that met the hung child times out; the child is replaced and
    // the rest of the load is served.
    QCOMPARE(dated, (QList<bool>{true, false, true, true}));
    QVERIFY(!test_support::process_alive(hung.first()));
}

QTEST_GUILESS_MAIN(tst_exiftool_faults)
#include "tst_exiftool_faults.moc"
