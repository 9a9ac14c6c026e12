#include "support/child_process.h"

#include <QProcess>

namespace test_support {

namespace {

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

} // namespace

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
    if (!process.waitForStarted(timeout_ms))
        return result;
    if (!process.waitForFinished(timeout_ms)) {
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
