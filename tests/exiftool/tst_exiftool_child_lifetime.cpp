// ExifTool lives as long as the Datewell process that started it: the end of
// the thread that started it does not end it, and the end of the process
// does, however the process ends.

#include "exiftool/exiftool_process.h"
#include "exiftool/exiftool_worker.h"
#include "support/child_process.h"
#include "support/test_files.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

using orv::exiftool_process;
using orv::exiftool_worker;

class tst_exiftool_child_lifetime : public QObject
{
    Q_OBJECT

private slots:
    void end_of_the_starting_thread_leaves_exiftool_running();
    void exiftool_ends_with_the_killed_datewell_process();
};

namespace {

// Reads the child's standard output until `marker`; false when the child
// ends (or says nothing for 30 s) before.
bool answered(QProcess& process, const QByteArray& marker)
{
    QByteArray output;
    while (!output.contains(marker)) {
        if (process.bytesAvailable() == 0 && !process.waitForReadyRead(30000))
            return false;
        output += process.readAllStandardOutput();
    }
    return true;
}

} // namespace

void tst_exiftool_child_lifetime::end_of_the_starting_thread_leaves_exiftool_running()
{
    QThread starting;
    starting.start();
    exiftool_process process;
    process.setProgram(QStringLiteral("perl"));
    process.setArguments(exiftool_worker::stay_open_arguments(exiftool_worker::script_path()));
    process.moveToThread(&starting);
    bool started = false;
    pid_t thread_id = 0;
    QThread* const home = QThread::currentThread();
    QMetaObject::invokeMethod(
        &process,
        [&] {
            started = process.start_and_wait(QIODevice::ReadWrite, 30000);
            thread_id = pid_t(::syscall(SYS_gettid));
            process.moveToThread(home);
        },
        Qt::BlockingQueuedConnection);
    QVERIFY(started);
    starting.quit();
    QVERIFY(starting.wait(30000));
    // Whatever the end of a thread sends to the children it started has been
    // sent once the thread is gone from the process.
    QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(QStringLiteral("/proc/self/task/%1").arg(thread_id)), 30000);

    process.write("-ver\n-execute7\n");
    QVERIFY(answered(process, "{ready7}"));
    process.write("-stay_open\n0\n");
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
}

void tst_exiftool_child_lifetime::exiftool_ends_with_the_killed_datewell_process()
{
    QTemporaryDir dir;
    const QString photo = dir.filePath(QStringLiteral("photo.jpg"));
    QVERIFY(test_files::write_jpeg(photo));
    QProcess datewell;
    datewell.start(test_support::helper_path(QStringLiteral("helper_exiftool_kept_running")), {photo});
    QVERIFY(datewell.waitForStarted(30000));
    while (!datewell.canReadLine())
        QVERIFY(datewell.waitForReadyRead(30000));
    QCOMPARE(datewell.readLine(), QByteArray("FileName=photo.jpg\n"));
    const QList<qint64> children = test_support::children_of(datewell.processId(), QStringLiteral("exiftool"));
    QCOMPARE(children.size(), 1);
    // Held by a handle that names this process alone, whatever takes its id.
    const int exiftool = int(::syscall(SYS_pidfd_open, pid_t(children.first()), 0));
    QVERIFY(exiftool >= 0);

    datewell.kill();
    QVERIFY(datewell.waitForFinished(30000));

    pollfd ended{exiftool, POLLIN, 0};
    QCOMPARE(::poll(&ended, 1, 30000), 1);
    ::close(exiftool);
}

QTEST_GUILESS_MAIN(tst_exiftool_child_lifetime)
#include "tst_exiftool_child_lifetime.moc"
