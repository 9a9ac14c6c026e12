/*
 * Runs programs to their end and collects their exit state and both output streams, and looks at
 * processes through /proc. The /proc readers build on one another: stat_fields splits a process's
 * stat entry, process_alive and process_stopped judge its state letter, and children_of joins the
 * parent field, that liveness and the command line to find a process's children. lines_of turns a
 * stream into the lines tests compare, without sanitizer reports.
 */
#include "support/child_process.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace test_support {

namespace {

// The flag is never cleared, so everything from the first "==" or "SUMMARY: " line on is dropped:
// "a\n==12==ERROR\nb" gives only "a". Empty lines are dropped anywhere.
QStringList lines_of(const QByteArray& bytes)
{
    QStringList lines;
    bool in_sanitizer_report = false;
    for (const QString& line : QString::fromUtf8(bytes).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("==")) || line.startsWith(QLatin1String("SUMMARY: ")))
            in_sanitizer_report = true;
        if (in_sanitizer_report || line.isEmpty())
            continue;
        lines << line;
    }
    return lines;
}

QByteArray read_proc(qint64 pid, const char* entry)
{
    QFile file(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(entry)));
    // A process that has gone, or an entry that cannot be opened, gives empty bytes, which callers
    // read as no fields.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The fields of /proc/PID/stat after the command name: state, parent, ...
QList<QByteArray> stat_fields(qint64 pid)
{
    const QByteArray stat = read_proc(pid, "stat");
    // The command name stands in parentheses and may hold blanks or ")" itself, so the last ")"
    // ends it and the fields start two bytes on: "42 (my prog) S 1 ..." gives "S", "1", ...
    const int end_of_name = stat.lastIndexOf(')');
    return end_of_name < 0 ? QList<QByteArray>() : stat.mid(end_of_name + 2).split(' ');
}

} // namespace

bool process_alive(qint64 pid)
{
    const QList<QByteArray> fields = stat_fields(pid);
    // "Z" is a zombie, "X" a dead process; a missing process has no fields and counts as not
    // alive.
    return !fields.isEmpty() && fields[0] != "Z" && fields[0] != "X";
}

bool process_stopped(qint64 pid)
{
    const QList<QByteArray> fields = stat_fields(pid);
    // "T" is stopped by a signal, "t" stopped under tracing.
    return !fields.isEmpty() && (fields[0] == "T" || fields[0] == "t");
}

QList<qint64> children_of(qint64 parent, const QString& part)
{
    QList<qint64> children;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number)
            continue;
        const QList<QByteArray> fields = stat_fields(pid);
        // fields[1] is the parent's process id.
        if (fields.size() < 2 || fields[1].toLongLong() != parent || !process_alive(pid))
            continue;
        QByteArray command = read_proc(pid, "cmdline");
        // cmdline separates the arguments with NUL bytes; as blanks they make one string, so
        // `part` may match the program or any argument.
        command.replace('\0', ' ');
        if (QString::fromLocal8Bit(command).contains(part))
            children << pid;
    }
    return children;
}

QStringList child_result::stdout_lines() const { return lines_of(standard_output); }
QStringList child_result::stderr_lines() const { return lines_of(standard_error); }

QString helper_path(const QString& name)
{
    return QStringLiteral(DATEWELL_TEST_BIN_DIR "/") + name;
}

child_result run_program(const QString& program, const QStringList& arguments,
                         const QProcessEnvironment& environment, int timeout_ms)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    child_result result;
    // A program that never starts leaves the defaults, exit code -1 and normal_exit false, so
    // crashed_or_failed() is true.
    if (!process.waitForStarted(timeout_ms))
        return result;
    if (!process.waitForFinished(timeout_ms)) {
        // After a time-out the child is killed and waited for, so its status and the output it
        // wrote so far can still be read; it then counts as a crash.
        process.kill();
        process.waitForFinished();
    }
    result.exit_code = process.exitCode();
    result.normal_exit = process.exitStatus() == QProcess::NormalExit;
    result.standard_output = process.readAllStandardOutput();
    result.standard_error = process.readAllStandardError();
    return result;
}

child_result run_helper(const QString& name, const QStringList& arguments)
{
    return run_program(helper_path(name), arguments);
}

} // namespace test_support
