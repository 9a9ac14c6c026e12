#include "hung_exiftool.h"

#include "child_process.h"

#include <QCoreApplication>
#include <QString>

#include <signal.h>

namespace test_support {

QList<qint64> stop_exiftool()
{
    const QList<qint64> children = children_of(QCoreApplication::applicationPid(), QStringLiteral("exiftool"));
    for (qint64 pid : children)
        ::kill(pid_t(pid), SIGSTOP);
    return children;
}

} // namespace test_support
