/*
 * Lets tests make ExifTool hang or die. The running exiftool children of this process, found
 * through their command line in /proc, are signalled at once. A later write can also be stopped at
 * a set moment, through environment variables that the CopyPhaseStop module reads inside the next
 * child. Both stop_next_exiftool_at and let_exiftool_run_through end the running child first, so
 * the settings reach only a child started after them.
 */
#include "hung_exiftool.h"

#include "child_process.h"

#include "exiftool/exiftool.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>

#include <signal.h>

namespace test_support {

namespace {

QList<qint64> exiftool_children()
{
    return children_of(QCoreApplication::applicationPid(), QStringLiteral("exiftool"));
}

} // namespace

QList<qint64> stop_exiftool()
{
    // The children are searched anew on each call, so only processes alive now are signalled.
    const QList<qint64> children = exiftool_children();
    for (qint64 pid : children)
        ::kill(pid_t(pid), SIGSTOP);
    return children;
}

bool exiftool_stopped()
{
    const QList<qint64> children = exiftool_children();
    return std::any_of(children.cbegin(), children.cend(), [](qint64 pid) { return process_stopped(pid); });
}

void continue_exiftool()
{
    for (qint64 pid : exiftool_children())
        ::kill(pid_t(pid), SIGCONT);
}

void kill_exiftool()
{
    for (qint64 pid : exiftool_children())
        ::kill(pid_t(pid), SIGKILL);
}

void stop_next_exiftool_at(const QString& moment, const QString& how, const QString& flag, int passing)
{
    orv::exiftool::shutdown(); // the next request starts a child with these settings
    // PERL5OPT makes every perl started from now on load CopyPhaseStop from tests/exiftool.
    qputenv("PERL5OPT", "-I" DATEWELL_SOURCE_DIR "/tests/exiftool -MCopyPhaseStop");
    qputenv("COPY_PHASE_STOP_AT", moment.toUtf8());
    qputenv("COPY_PHASE_STOP_HOW", how.toUtf8());
    qputenv("COPY_PHASE_STOP_FLAG", QFile::encodeName(flag));
    qputenv("COPY_PHASE_STOP_PASS", QByteArray::number(passing));
}

void let_exiftool_run_through()
{
    // Ending the child first matters: one that was started with the settings would keep them after
    // the variables are gone.
    orv::exiftool::shutdown();
    for (const char* name :
         {"PERL5OPT", "COPY_PHASE_STOP_AT", "COPY_PHASE_STOP_HOW", "COPY_PHASE_STOP_FLAG", "COPY_PHASE_STOP_PASS"})
        qunsetenv(name);
}

} // namespace test_support
