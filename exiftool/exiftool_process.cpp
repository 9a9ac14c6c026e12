#include "exiftool/exiftool_process.h"

#include <QCoreApplication>
#include <QFile>

#ifdef Q_OS_UNIX
#include <csignal>
#include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#include <sys/prctl.h>
#endif

namespace orv {

exiftool_process::exiftool_process(QObject* parent)
    : QProcess(parent)
    , parent_pid(QCoreApplication::applicationPid())
{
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
    ::prctl(PR_SET_PDEATHSIG, SIGINT);
    // The parent may have ended before the request took effect.
    if (::getppid() != pid_t(parent_pid))
        ::_exit(1);
#endif
}

} // namespace orv
