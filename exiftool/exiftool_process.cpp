#include "exiftool/exiftool_process.h"

#include "exiftool/exiftool_config.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>

#ifdef Q_OS_UNIX
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#include <sys/prctl.h>
#include <sys/syscall.h>
#endif

namespace orv {

namespace {

// The thread on which every child is forked: started on first use and never
// ended, so that it lives as long as the process. It only ever runs starts.
QThread* forking_thread()
{
    static QThread* const thread = [] {
        auto* forking = new QThread;
        forking->setObjectName(QStringLiteral("ExifTool starter"));
        forking->start();
        return forking;
    }();
    return thread;
}

} // namespace

exiftool_process::exiftool_process(QObject* parent)
    : QProcess(parent)
    , parent_pid(QCoreApplication::applicationPid())
{
}

bool exiftool_process::start_and_wait(QIODevice::OpenMode mode, int ms)
{
    setArguments(exiftool_config::with_current_definitions(arguments()));
    bool started = false;
    const auto start_here = [&] {
        start(mode);
        started = waitForStarted(ms);
    };
    QThread* const forking = forking_thread();
    QThread* const home = thread();
    if (home == forking) {
        start_here();
    } else {
        // What the process signals meanwhile reaches its receivers queued.
        qRegisterMetaType<QProcess::ProcessState>();
        qRegisterMetaType<QProcess::ExitStatus>();
        qRegisterMetaType<QProcess::ProcessError>();
        // Only an object without a parent changes threads; the parent takes
        // it back on its own thread.
        QObject* const owner = parent();
        setParent(nullptr);
        moveToThread(forking);
        QMetaObject::invokeMethod(
            this,
            [&] {
                start_here();
                moveToThread(home);
            },
            Qt::BlockingQueuedConnection);
        setParent(owner);
    }
    if (state() != QProcess::NotRunning)
        child_pid = processId();
    return started;
}

QString exiftool_process::how_it_ended(int exit_code, QProcess::ExitStatus exit_status)
{
    if (exit_status == QProcess::NormalExit)
        return QStringLiteral("exit code %1").arg(exit_code);
    // QProcess gives the number of the signal that ended the child.
#ifdef Q_OS_UNIX
    return QStringLiteral("killed by signal %1 (%2)").arg(exit_code).arg(QString::fromLocal8Bit(::strsignal(exit_code)));
#else
    return QStringLiteral("crashed with code %1").arg(exit_code);
#endif
}

void exiftool_process::interrupt()
{
#ifdef Q_OS_UNIX
    if (processId() > 0)
        ::kill(pid_t(processId()), SIGINT);
#else
    terminate();
#endif
}

bool exiftool_process::is_stopped() const
{
#ifdef Q_OS_LINUX
    if (processId() <= 0)
        return false;
    QFile status(QStringLiteral("/proc/%1/stat").arg(processId()));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    // "PID (NAME) STATE ...": the name may hold blanks and brackets.
    const QByteArray fields = status.readAll();
    const int end_of_name = fields.lastIndexOf(')');
    if (end_of_name < 0 || fields.size() <= end_of_name + 2)
        return false;
    const char state = fields.at(end_of_name + 2);
    return state == 'T' || state == 't';
#else
    return false;
#endif
}

void exiftool_process::setupChildProcess()
{
    // Runs in the child between fork and exec: only async-signal-safe calls.
#ifdef Q_OS_LINUX
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The parent may have ended before the request took effect.
    if (::getppid() != pid_t(parent_pid))
        ::_exit(1);
#endif
#ifdef Q_OS_UNIX
    // ExifTool reads its definitions from this descriptor.
    const int definitions = exiftool_config::descriptor_to_hand_over();
    if (definitions >= 0)
        ::fcntl(definitions, F_SETFD, 0);
#endif
}

child_handle::~child_handle()
{
    QMutexLocker lock(&mutex);
    close_locked();
}

void child_handle::take(qint64 child)
{
    QMutexLocker lock(&mutex);
    close_locked();
    if (child <= 0)
        return;
#ifdef Q_OS_LINUX
    fd = int(::syscall(SYS_pidfd_open, pid_t(child), 0));
    if (fd < 0) // a kernel without pidfds
        pid = child;
#else
    pid = child;
#endif
}

void child_handle::kill()
{
    QMutexLocker lock(&mutex);
#ifdef Q_OS_LINUX
    if (fd >= 0) {
        ::syscall(SYS_pidfd_send_signal, fd, SIGKILL, nullptr, 0);
        return;
    }
#endif
#ifdef Q_OS_UNIX
    if (pid > 0)
        ::kill(pid_t(pid), SIGKILL);
#endif
}

void child_handle::close_locked()
{
#ifdef Q_OS_UNIX
    if (fd >= 0)
        ::close(fd);
#endif
    fd = -1;
    pid = 0;
}

} // namespace orv
