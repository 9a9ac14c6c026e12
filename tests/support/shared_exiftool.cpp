#include "support/shared_exiftool.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QRegularExpression>

namespace test_support {

namespace {

shared_exiftool* living = nullptr;

constexpr int answer_timeout_ms = 60000;

// Whether ExifTool's argument-file reader takes `argument`, on a line of its
// own, as it stands: it cuts blanks at the ends of a line and around the "="
// of an assignment, and a line break would end it.
bool passes_as_a_line(const QString& argument)
{
    if (argument.isEmpty() || argument.contains(QLatin1Char('\n')) || argument.contains(QLatin1Char('\r'))
        || argument.front().isSpace() || argument.back().isSpace() || argument.startsWith(QLatin1Char('#')))
        return false;
    static const QRegularExpression blank_at_assignment(QStringLiteral("^-[^=]*\\s[-+<]?=|^-[^=]*=\\s"));
    return !argument.startsWith(QLatin1Char('-')) || !blank_at_assignment.match(argument).hasMatch();
}

} // namespace

shared_exiftool::shared_exiftool()
{
    living = this;
}

shared_exiftool::~shared_exiftool()
{
    if (living == this)
        living = nullptr;
    if (process && process->state() == QProcess::Running) {
        process->write("-stay_open\nFalse\n");
        process->closeWriteChannel();
        if (!process->waitForFinished(10000))
            process->kill();
    }
}

bool shared_exiftool::start()
{
    if (process && process->state() == QProcess::Running)
        return true;
    if (process) {
        process->kill();
        process->waitForFinished(10000);
    }
    process = std::make_unique<QProcess>();
    process->start(QStringLiteral("exiftool"),
                   {QStringLiteral("-stay_open"), QStringLiteral("True"), QStringLiteral("-@"), QStringLiteral("-")});
    return process->waitForStarted(answer_timeout_ms);
}

std::optional<child_result> shared_exiftool::run(const QStringList& given)
{
    // After "--" ExifTool would take the -execute that ends the command for
    // a file name: the files after it go without it, unless one of them
    // begins with "-".
    QStringList arguments = given;
    const int files = arguments.indexOf(QStringLiteral("--"));
    if (files >= 0) {
        arguments.removeAt(files);
        for (int i = files; i < arguments.size(); ++i) {
            if (arguments.at(i).startsWith(QLatin1Char('-')))
                return std::nullopt;
        }
    }
    for (const QString& argument : arguments) {
        if (!passes_as_a_line(argument))
            return std::nullopt;
    }
    if (!start())
        return std::nullopt;

    const QByteArray number = QByteArray::number(++commands);
    const QByteArray ready = "{ready" + number + "}\n";
    const QByteArray done = "{done" + number + "}\n";
    QByteArray command;
    for (const QString& argument : arguments)
        command += argument.toUtf8() + '\n';
    // The text of -echo4 goes to standard error once the command is done,
    // before ExifTool says it is ready on standard output.
    command += "-echo4\n{done" + number + "}\n-execute" + number + '\n';
    process->write(command);

    child_result result;
    const QDeadlineTimer deadline(answer_timeout_ms);
    while (!result.standard_output.endsWith(ready) || !result.standard_error.endsWith(done)) {
        process->setReadChannel(result.standard_output.endsWith(ready) ? QProcess::StandardError
                                                                         : QProcess::StandardOutput);
        if (!process->waitForReadyRead(int(deadline.remainingTime()))) {
            process->kill();
            process->waitForFinished(10000);
            return std::nullopt;
        }
        result.standard_output += process->readAllStandardOutput();
        result.standard_error += process->readAllStandardError();
    }
    result.standard_output.chop(ready.size());
    result.standard_error.chop(done.size());
    result.normal_exit = true;
    result.exit_code = result.standard_error.contains("Error") ? 1 : 0;
    return result;
}

child_result run_exiftool(const QStringList& arguments)
{
    if (living) {
        std::optional<child_result> result = living->run(arguments);
        if (result)
            return *result;
    }
    return run_program(QStringLiteral("exiftool"), arguments);
}

} // namespace test_support
