// The log window: capture of the console streams, tabs, filter, shortcuts.
#include "orv/application_log.h"
#include "orv/message_handler.h"

#include "support/child_process.h"

#include <QLineEdit>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

#include <iostream>

namespace {

// The offscreen platform's own warning when a window is shown.
QStringList without_platform_noise(const QStringList& lines)
{
    QStringList kept;
    for (const QString& line : lines) {
        // Lines ending in propagateSizeHints() are that warning; all other lines are kept in
        // order.
        if (!line.endsWith(QLatin1String("propagateSizeHints()")))
            kept << line;
    }
    return kept;
}

// Writes to a console stream the way every writer of this program does.
void console_write(std::ostream& stream, const char* text)
{
    // Holding console_mutex while writing and flushing keeps this text from interleaving with
    // other writers that hold it.
    QMutexLocker lock(orv::console_mutex());
    stream << text << std::flush;
}

} // namespace

class tst_application_log : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void window_starts_hidden_with_one_tab();
    void capture_waits_for_the_window();
    void timer_drains_while_visible();
    void text_shows_as_plain_text();
    void filter_data();
    void filter();
    void new_text_while_filtered();
    void second_log_gets_a_visible_tab();
    void shortcuts_open_the_window();
    void second_log_object_does_not_capture();
    void threads_lines_whole_and_on_real_streams();
    void teardown_while_threads_write();

private:
    QTextEdit* view_of(const QString& name) const;
    void drain();

    // The single log made in initTestCase is shared by the test functions, which run in
    // declaration order. Its text, tabs and window state carry over from one test to the next.
    orv::application_log* log = nullptr;
    QLineEdit* filter_line = nullptr;
    QTabWidget* tabs = nullptr;
    const QString app_name = QStringLiteral("Datewell");
};

void tst_application_log::initTestCase()
{
    QCoreApplication::setApplicationName(app_name);
    orv::application_log::init(qApp);
    log = orv::application_log::instance();
    QVERIFY(log);
    // A second init must keep the same instance.
    orv::application_log::init(qApp);
    QCOMPARE(orv::application_log::instance(), log);
    // The first line edit and tab widget inside the window are taken as the filter and the tabs.
    filter_line = log->log_window()->findChild<QLineEdit*>();
    tabs = log->log_window()->findChild<QTabWidget*>();
    QVERIFY(filter_line && tabs);
}

void tst_application_log::cleanupTestCase()
{
    // The filter line's clear button fades with a parentless Qt animation that
    // deletes itself only when it ends; let it end.
    QTest::qWait(400);
    // instance() must report null once the log is deleted.
    delete log; // before the application object, as main does
    QCOMPARE(orv::application_log::instance(), nullptr);
}

// Finds a log's text view by its tab title, or returns null when no tab has that name.
QTextEdit* tst_application_log::view_of(const QString& name) const
{
    for (int i = 0; i < tabs->count(); ++i) {
        if (tabs->tabText(i) == name)
            return qobject_cast<QTextEdit*>(tabs->widget(i));
    }
    return nullptr;
}

void tst_application_log::drain()
{
    // Calls the log's drain_capture by name, and fails the test if no such invokable method
    // exists. The captured console text is processed now instead of waiting for the timer.
    QVERIFY(QMetaObject::invokeMethod(log, "drain_capture"));
}

void tst_application_log::window_starts_hidden_with_one_tab()
{
    QWidget* window = log->log_window();
    QVERIFY(!window->isVisible());
    QCOMPARE(window->windowTitle(), QStringLiteral("Application Log"));
    // Closing the log window must not quit the application.
    QVERIFY(!window->testAttribute(Qt::WA_QuitOnClose));
    QCOMPARE(tabs->count(), 1);
    QCOMPARE(tabs->tabText(0), app_name);
    log->open_log_window();
    QVERIFY(window->isVisible());
    // With only one log, the tab bar stays hidden.
    QVERIFY(tabs->tabBar()->isHidden());
    window->close();
}

void tst_application_log::capture_waits_for_the_window()
{
    console_write(std::cout, "first line\n");
    console_write(std::cerr, "second line\n");
    drain();
    // The window was closed by the previous test, and draining while it is closed adds nothing to
    // the log text.
    QCOMPARE(log->log_text(app_name), QString());

    log->open_log_window();
    drain();
    // Text written while the window was closed is kept and appears once the window opens.
    QCOMPARE(log->log_text(app_name), QStringLiteral("first line\nsecond line\n"));
    QCOMPARE(view_of(app_name)->toPlainText(), QStringLiteral("first line\nsecond line\n"));
    log->log_window()->close();
}

void tst_application_log::timer_drains_while_visible()
{
    log->open_log_window();
    console_write(std::cout, "from the timer\n");
    // There is no explicit drain here: QTRY_VERIFY runs the event loop while it polls, so the
    // window's timer must bring the line in.
    QTRY_VERIFY(log->log_text(app_name).endsWith(QStringLiteral("from the timer\n")));
    log->log_window()->close();
}

void tst_application_log::text_shows_as_plain_text()
{
    log->add_data(app_name, QStringLiteral("Loaded <b>x</b>.jpg & <i>y</i>\n"));
    // The markup shows literally, which means the view treats the text as plain, not HTML.
    QVERIFY(view_of(app_name)->toPlainText().endsWith(QStringLiteral("Loaded <b>x</b>.jpg & <i>y</i>\n")));
}

void tst_application_log::filter_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("shown");
    const QString text = QStringLiteral("Warning: disk\nDebug: cache\n\nWARNING: exif\n");
    // An empty pattern shows the full text, the empty line included.
    QTest::newRow("empty filter shows everything") << "" << text;
    QTest::newRow("case-insensitive, empty lines dropped") << "warn" << "Warning: disk\nWARNING: exif\n";
    QTest::newRow("inside a line") << "CACH" << "Debug: cache\n";
    QTest::newRow("no match") << "nothing" << "";
}

void tst_application_log::filter()
{
    QFETCH(QString, pattern);
    QFETCH(QString, shown);
    // Each row uses its own log name, so each starts with exactly this text in a new tab.
    const QString name = QStringLiteral("filter %1").arg(QTest::currentDataTag());
    // The text is added in two pieces, so the filter must cover lines from separate add_data
    // calls.
    log->add_data(name, QStringLiteral("Warning: disk\nDebug: cache\n\n"));
    log->add_data(name, QStringLiteral("WARNING: exif\n"));
    tabs->setCurrentWidget(view_of(name));

    filter_line->setText(pattern);
    QCOMPARE(view_of(name)->toPlainText(), shown);
    filter_line->clear();
    // Clearing the filter brings the view back to the full stored text.
    QCOMPARE(view_of(name)->toPlainText(), log->log_text(name));
}

void tst_application_log::new_text_while_filtered()
{
    const QString name = QStringLiteral("filtered growth");
    log->add_data(name, QStringLiteral("keep one\ndrop one\n"));
    tabs->setCurrentWidget(view_of(name));
    filter_line->setText(QStringLiteral("KEEP"));
    // Text that arrives under an active filter is filtered as it is appended, while log_text still
    // keeps every line.
    log->add_data(name, QStringLiteral("keep two\ndrop two\n"));
    QCOMPARE(view_of(name)->toPlainText(), QStringLiteral("keep one\nkeep two\n"));
    QCOMPARE(log->log_text(name), QStringLiteral("keep one\ndrop one\nkeep two\ndrop two\n"));
    filter_line->clear();
}

void tst_application_log::second_log_gets_a_visible_tab()
{
    log->open_log_window();
    // The filter tests added logs of their own, so by now there is more than one tab.
    QVERIFY(tabs->count() > 1);
    QVERIFY(tabs->tabBar()->isVisible());
    log->log_window()->close();
}

void tst_application_log::shortcuts_open_the_window()
{
    QWidget target;
    log->install_log_shortcuts(&target);
    const auto shortcuts = target.findChildren<QShortcut*>();
    // There are exactly two shortcuts, Ctrl+Shift+L and then Ctrl+Shift+R.
    QCOMPARE(shortcuts.size(), 2);
    QCOMPARE(shortcuts[0]->key(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L));
    QCOMPARE(shortcuts[1]->key(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R));
    for (QShortcut* shortcut : shortcuts) {
        QCOMPARE(shortcut->context(), Qt::WindowShortcut);
        log->log_window()->close();
        // Emitting activated triggers the shortcut's action without a key press, and each shortcut
        // must reopen the closed window.
        emit shortcut->activated();
        QVERIFY(log->log_window()->isVisible());
    }
    // On a visible window it only activates.
    log->open_log_window();
    QVERIFY(log->log_window()->isVisible());
    log->log_window()->close();
}

void tst_application_log::second_log_object_does_not_capture()
{
    std::streambuf* const cout_buffer = std::cout.rdbuf();
    std::streambuf* const cerr_buffer = std::cerr.rdbuf();
    {
        orv::application_log other;
        // A second log's install() must leave the streams alone while the first log holds them,
        // and its destruction must not touch them either.
        other.install();
        QCOMPARE(std::cout.rdbuf(), cout_buffer);
        QCOMPARE(std::cerr.rdbuf(), cerr_buffer);
    }
    QCOMPARE(std::cout.rdbuf(), cout_buffer);
    QCOMPARE(orv::application_log::instance(), log);
}

void tst_application_log::threads_lines_whole_and_on_real_streams()
{
    QTemporaryDir dir;
    const QString capture_file = dir.filePath(QStringLiteral("capture.txt"));
    // Runs helper_application_log as its own process. It writes the window's text to capture_file
    // and prints whether the stream buffers were replaced and restored.
    const auto result = test_support::run_helper(QStringLiteral("helper_application_log"), {capture_file});
    QCOMPARE(result.exit_code, 0);

    // Each captured line is a level, a timestamp, and then either a thread line with 300 x's or
    // the line of 3000 y's. A full match shows the line was neither split nor merged with another.
    const QRegularExpression line_re(QStringLiteral(R"(^(Warning|Critical): \d\d:\d\d:\d\d\.\d\d\d )"
                                                    R"((thread (\d) line (\d+) x{300}|long y{3000})$)"));
    QFile file(capture_file);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList captured = without_platform_noise(
        QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts));
    QSet<QString> distinct;
    for (const QString& line : captured) {
        if (line.contains(QLatin1String("XDG_RUNTIME_DIR")))
            continue; // the platform's own start-up warning
        const auto match = line_re.match(line);
        QVERIFY2(match.hasMatch(), qPrintable(line.left(120)));
        distinct.insert(match.captured(1) + match.captured(2));
    }
    // 4 threads times 100 lines times 2 levels give 800 distinct lines, and the long line makes
    // 801; a lost or repeated line changes the count.
    QCOMPARE(distinct.size(), 801);

    // The real console got the same lines whole, each on its own stream.
    const auto logged = [&line_re](const QStringList& lines, const QString& level) {
        int count = 0;
        for (const QString& line : lines) {
            const auto match = line_re.match(line);
            count += match.hasMatch() && match.captured(1) == level;
        }
        return count;
    };
    const QStringList out = result.stdout_lines();
    // Warnings went to standard output: 400 thread lines plus the long line make 401. The 400
    // critical lines went to standard error.
    QCOMPARE(logged(out, QStringLiteral("Warning")), 401);
    QCOMPARE(logged(result.stderr_lines(), QStringLiteral("Critical")), 400);
    // The helper prints this last, after deleting the log, so "yes, yes" means the log replaced
    // both buffers and its destruction restored them.
    QCOMPARE(out.last(), QStringLiteral("buffers replaced: yes, restored: yes"));
}

// The console streams get their own buffers back while other threads go on
// logging through them. Each run of the helper tears the log down once.
void tst_application_log::teardown_while_threads_write()
{
    constexpr int runs = 20;
    // Each run is a fresh process, and a crash or failure in any of the 20 runs fails the test
    // with the last 3000 characters of its standard error.
    for (int run = 0; run < runs; ++run) {
        const auto result = test_support::run_helper(QStringLiteral("helper_log_teardown"), {});
        QVERIFY2(!result.crashed_or_failed(),
                 qPrintable(QStringLiteral("run %1: %2").arg(QString::number(run), result.stderr_text().right(3000))));
        // The helper prints this only after all its threads have joined.
        QVERIFY(result.stdout_lines().contains(QStringLiteral("teardown done")));
    }
}

QTEST_MAIN(tst_application_log)
#include "tst_application_log.moc"
