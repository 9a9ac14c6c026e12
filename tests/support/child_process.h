#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace test_support {

struct child_result
{
    int exit_code = -1;
    bool normal_exit = false;
    QByteArray standard_output;
    QByteArray standard_error;

    bool crashed_or_failed() const { return !normal_exit || exit_code != 0; }
    QString stdout_text() const { return QString::fromUtf8(standard_output); }
    QString stderr_text() const { return QString::fromUtf8(standard_error); }
    // Lines of the stream, without sanitizer reports and empty lines.
    QStringList stdout_lines() const;
    QStringList stderr_lines() const;
};

// Path of a program built into the tests' folder.
QString helper_path(const QString& name);

// Runs a program to its end (at most timeout_ms) and collects both streams.
child_result run_program(const QString& program, const QStringList& arguments,
                         const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
                         int timeout_ms = 60000);

child_result run_helper(const QString& name, const QStringList& arguments);

// Process ids of the living (not ended, not zombie) children of process
// `parent` whose command line holds `part`, read from /proc.
QList<qint64> children_of(qint64 parent, const QString& part);
// Whether the process `pid` is stopped (by SIGSTOP or a debugger).
bool process_stopped(qint64 pid);

// Whether process `pid` still lives (exists and is no zombie).
bool process_alive(qint64 pid);

} // namespace test_support
