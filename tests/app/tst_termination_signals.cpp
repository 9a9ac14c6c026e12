// However Datewell ends (SIGTERM, SIGINT, SIGKILL), no ExifTool child is left
// running after it; on SIGTERM and SIGINT it quits through its event loop.

#include "support/child_process.h"
#include "support/test_files.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <signal.h>

class tst_termination_signals : public QObject
{
    Q_OBJECT

private slots:
    void no_exiftool_outlives_datewell_data();
    void no_exiftool_outlives_datewell();
};

// SIGTERM and SIGINT must end in a clean quit with code 0 and the worker's shutdown line. SIGKILL
// cannot be handled, so that row checks only that ExifTool goes away.
void tst_termination_signals::no_exiftool_outlives_datewell_data()
{
    QTest::addColumn<int>("signal_number");
    QTest::addColumn<bool>("quits_normally");
    QTest::newRow("SIGTERM") << int(SIGTERM) << true;
    QTest::newRow("SIGINT") << int(SIGINT) << true;
    QTest::newRow("SIGKILL") << int(SIGKILL) << false;
}

void tst_termination_signals::no_exiftool_outlives_datewell()
{
    QFETCH(int, signal_number);
    QFETCH(bool, quits_normally);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString photo = dir.filePath(QStringLiteral("photo.jpg"));
    QVERIFY(test_files::write_jpeg(photo));

    QProcess datewell;
    datewell.start(test_support::helper_path(QStringLiteral("helper_termination_signals")), {photo});
    QVERIFY(datewell.waitForStarted());
    QByteArray said;
    // Output is appended across polls because readAllStandardOutput drains what it returns. Ending
    // also when the helper has stopped turns an early death into a failed count below, not a
    // 60-second wait.
    const auto ready = [&] {
        said += datewell.readAllStandardOutput();
        return said.split('\n').contains("ready") || datewell.state() == QProcess::NotRunning;
    };
    QTRY_VERIFY_WITH_TIMEOUT(ready(), 60000);
    // The pid is taken while Datewell runs, since once it has ended ExifTool is no longer its
    // child and could not be found this way.
    const QList<qint64> exiftool = test_support::children_of(datewell.processId(), QStringLiteral("exiftool"));
    QCOMPARE(exiftool.size(), 1);

    ::kill(pid_t(datewell.processId()), signal_number);
    QVERIFY(datewell.waitForFinished(60000));
    // Picks up what was written between the last poll and the exit, where the shutdown line
    // appears.
    said += datewell.readAllStandardOutput();
    if (quits_normally) {
        QCOMPARE(datewell.exitStatus(), QProcess::NormalExit);
        QCOMPARE(datewell.exitCode(), 0);
        QVERIFY2(said.contains("Worker shutdown: Ok"), said.constData());
    }
    QTRY_VERIFY_WITH_TIMEOUT(!test_support::process_alive(exiftool.first()), 20000);
}

QTEST_GUILESS_MAIN(tst_termination_signals)
#include "tst_termination_signals.moc"
