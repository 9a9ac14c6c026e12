/*
 * Tests the installed Qt message handler by running a helper program in a child process with a
 * scenario name and reading its exit status, standard output and standard error. The child process
 * lets the tests observe fatal messages that end the process, and the exact stream each level is
 * written to. Each console line is matched against a pattern built by line_re: level prefix, a
 * clock time with milliseconds, a space, then the message.
 */
#include "support/child_process.h"

#include <QRegularExpression>
#include <QtTest>

namespace {

// Matches a time such as 14:05:09.123: hours, minutes, seconds and three millisecond digits.
const QString time_re = QStringLiteral(R"(\d\d:\d\d:\d\d\.\d\d\d)");

// The prefix is escaped, but rest is used as a regular expression, so callers escape literal texts
// such as those with parentheses themselves. The ^ and $ anchors require the whole line to match.
QRegularExpression line_re(const QString& prefix, const QString& rest)
{
    return QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(prefix) + time_re
                              + QStringLiteral(" ") + rest + QStringLiteral("$"));
}

} // namespace

class tst_message_handler : public QObject
{
    Q_OBJECT
private slots:
    void levels_go_to_their_streams();
    void libpng_message_dropped_only_when_exact();
    void lines_from_threads_never_interleave();
    void context_suffix();
    void fatal_without_application_writes_line();
    void fatal_without_context_has_no_suffix();
    void uninstall_restores_default_output();
    void hook_gets_raw_message_before_console_line();
};

void tst_message_handler::levels_go_to_their_streams()
{
    const auto result = test_support::run_helper("helper_message_handler", {"levels"});
    QCOMPARE(result.exit_code, 0);
    const QStringList out = result.stdout_lines();
    const QStringList err = result.stderr_lines();
    // Debug, info and warning lines go to standard output and critical lines to standard error.
    // The fifth standard-output line is the libpng warning checked in the next test.
    QCOMPARE(out.size(), 5);
    QVERIFY2(line_re("Debug: ", "debug text").match(out[0]).hasMatch(), qPrintable(out[0]));
    QVERIFY2(line_re("Info: ", "info text").match(out[1]).hasMatch(), qPrintable(out[1]));
    QVERIFY2(line_re("Warning: ", "warning text").match(out[2]).hasMatch(), qPrintable(out[2]));
    // A message with a logging category is written as a debug line whose text starts with the
    // category name and a colon.
    QVERIFY2(line_re("Debug: ", "exiftool: category text").match(out[3]).hasMatch(), qPrintable(out[3]));
    QCOMPARE(err.size(), 1);
    QVERIFY2(line_re("Critical: ", "critical text").match(err[0]).hasMatch(), qPrintable(err[0]));
}

void tst_message_handler::libpng_message_dropped_only_when_exact()
{
    const auto result = test_support::run_helper("helper_message_handler", {"levels"});
    const QStringList out = result.stdout_lines();
    QVERIFY(!out.isEmpty());
    // The kept libpng warning differs from an exact text by its trailing "!", and it is the last
    // line, while no earlier line mentions libpng.
    QVERIFY(line_re("Warning: ", QRegularExpression::escape("libpng warning: iCCP: known incorrect sRGB profile!"))
                .match(out.last())
                .hasMatch());
    for (int i = 0; i < out.size() - 1; ++i)
        QVERIFY(!out[i].contains("libpng"));
}

void tst_message_handler::lines_from_threads_never_interleave()
{
    const auto result = test_support::run_helper("helper_message_handler", {"threads"});
    QCOMPARE(result.exit_code, 0);
    const QRegularExpression warning = line_re("Warning: ", R"(thread \d line \d+ x{300})");
    const QRegularExpression critical = line_re("Critical: ", R"(thread \d line \d+ x{300})");
    const QStringList out = result.stdout_lines();
    const QStringList err = result.stderr_lines();
    // Every one of the 800 lines on each stream must match the whole pattern, so any interleaving
    // of two threads' writes would break a line or change the count.
    QCOMPARE(out.size(), 800);
    QCOMPARE(err.size(), 800);
    for (const QString& line : out)
        QVERIFY2(warning.match(line).hasMatch(), qPrintable(line));
    for (const QString& line : err)
        QVERIFY2(critical.match(line).hasMatch(), qPrintable(line));
}

void tst_message_handler::context_suffix()
{
    const auto result = test_support::run_helper("helper_message_handler", {"context"});
    const QStringList out = result.stdout_lines();
    QCOMPARE(out.size(), 2);
    QVERIFY2(out[0].endsWith(" with context (some_file.cpp:12, void some_function())"), qPrintable(out[0]));
    QVERIFY2(out[1].endsWith(" without context"), qPrintable(out[1]));
}

void tst_message_handler::fatal_without_application_writes_line()
{
    const auto result = test_support::run_helper("helper_message_handler", {"fatal"});
    // A fatal message ends the process, but its line, with the file, line and function suffix, is
    // still written to standard error first.
    QVERIFY(result.crashed_or_failed());
    const QStringList err = result.stderr_lines();
    QVERIFY(!err.isEmpty());
    QVERIFY2(line_re("Fatal: ", QRegularExpression::escape("fatal text (fatal_file.cpp:34, void fatal_function())"))
                 .match(err[0])
                 .hasMatch(),
             qPrintable(err[0]));
    // Nothing reaches standard output before the fatal line.
    QVERIFY(result.stdout_lines().isEmpty());
}

void tst_message_handler::fatal_without_context_has_no_suffix()
{
    const auto result = test_support::run_helper("helper_message_handler", {"fatal_no_context"});
    const QStringList err = result.stderr_lines();
    QVERIFY(!err.isEmpty());
    QVERIFY2(line_re("Fatal: ", "fatal text").match(err[0]).hasMatch(), qPrintable(err[0]));
}

void tst_message_handler::uninstall_restores_default_output()
{
    const auto result = test_support::run_helper("helper_message_handler", {"uninstall"});
    // Qt's default handler writes to standard error without a level prefix.
    QVERIFY(result.stdout_lines().isEmpty());
    QVERIFY(result.stderr_text().contains("default handler text"));
    QVERIFY(!result.stderr_text().contains("Warning: "));
}

void tst_message_handler::hook_gets_raw_message_before_console_line()
{
    const auto result = test_support::run_helper("helper_message_handler", {"hook"});
    const QString out = result.stdout_text();
    // The hook is called first with the level and message text but no time stamp, shown in the
    // brackets, and the time-stamped console line follows.
    QVERIFY2(out.startsWith("hook[Info: hooked\n]Info: "), qPrintable(out));
    QVERIFY(out.endsWith(" hooked\n"));
}

QTEST_GUILESS_MAIN(tst_message_handler)
#include "tst_message_handler.moc"
