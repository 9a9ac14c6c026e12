// Datewell started with a folder, as a file manager's "Open with" starts it,
// on a real X server with a window manager: once the files are loaded, a
// click into the hour field and a key typed there reach the field. The keys
// come from the X server (xdotool), as a user's do.
#include "support/child_process.h"
#include "support/test_files.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <signal.h>

#include <functional>

namespace {

// A program's standard output, line by line, as it comes.
class output_lines
{
public:
    explicit output_lines(QProcess& process)
        : process(process)
    {
    }

    // Waits until a line passes `wanted` (at most `timeout_ms`); that line.
    QString wait_for(const std::function<bool(const QString&)>& wanted, int timeout_ms = 60000)
    {
        QString found;
        const auto came = [&] {
            read();
            for (; checked < lines.size(); ++checked) {
                if (wanted(lines.at(checked))) {
                    found = lines.at(checked++);
                    return true;
                }
            }
            return process.state() == QProcess::NotRunning;
        };
        if (!QTest::qWaitFor(came, timeout_ms))
            return QString();
        return found;
    }

    // Takes in what the program has written so far.
    void read()
    {
        unfinished += process.readAllStandardOutput();
        for (int end = unfinished.indexOf('\n'); end >= 0; end = unfinished.indexOf('\n')) {
            lines << QString::fromUtf8(unfinished.left(end));
            unfinished.remove(0, end + 1);
        }
    }

    QStringList lines;

private:
    QProcess& process;
    QByteArray unfinished;
    int checked = 0;
};

void stop(QProcess& process)
{
    if (process.state() == QProcess::Running)
        ::kill(pid_t(process.processId()), SIGTERM);
    process.waitForFinished(30000);
}

} // namespace

class tst_keyboard_after_start : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void typed_keys_reach_the_window_after_a_start_with_files_data();
    void typed_keys_reach_the_window_after_a_start_with_files();

private:
    QProcessEnvironment on_display() const;
    bool run_x(const QStringList& arguments);

    QTemporaryDir dir;
    QProcess x_server;
    QProcess window_manager;
    QString display;
};

QProcessEnvironment tst_keyboard_after_start::on_display() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.insert(QStringLiteral("DISPLAY"), display);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("settings")));
    // Qt's X platform reads its keymap with libxkbcommon, whose strndup()
    // of a buffer without a terminating zero AddressSanitizer's strict
    // string checks take for an overflow: the system library's, not ours.
    QString sanitizer = environment.value(QStringLiteral("ASAN_OPTIONS"));
    if (!sanitizer.isEmpty())
        environment.insert(QStringLiteral("ASAN_OPTIONS"),
                           sanitizer.replace(QLatin1String("strict_string_checks=1"),
                                             QLatin1String("strict_string_checks=0")));
    return environment;
}

// Runs xdotool with `arguments` on the display, to its end.
bool run_x(const QProcessEnvironment& environment, const QStringList& arguments)
{
    const test_support::child_result result =
        test_support::run_program(QStringLiteral("xdotool"), arguments, environment);
    return !result.crashed_or_failed();
}

bool tst_keyboard_after_start::run_x(const QStringList& arguments)
{
    return ::run_x(on_display(), arguments);
}

void tst_keyboard_after_start::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    for (const char* program : {"Xvfb", "openbox", "xdotool"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty())
            QSKIP(qPrintable(QStringLiteral("%1 is missing (Debian packages xvfb, openbox, xdotool)")
                                 .arg(QString::fromLatin1(program))));
    }
    QVERIFY(dir.isValid());

    // A display of its own: Xvfb picks a free number and says it.
    x_server.start(QStringLiteral("Xvfb"), {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
    QVERIFY(x_server.waitForStarted());
    output_lines server_says(x_server);
    const QString number = server_says.wait_for([](const QString& line) { return !line.trimmed().isEmpty(); });
    QVERIFY2(!number.isEmpty(), x_server.readAllStandardError().constData());
    display = QLatin1Char(':') + number.trimmed();

    // A window manager that gives the keyboard to the window clicked, as a
    // desktop's does; it says "ready" once it manages the screen.
    window_manager.setProcessEnvironment(on_display());
    window_manager.start(QStringLiteral("openbox"), {"--sm-disable", "--startup", "echo ready"});
    QVERIFY(window_manager.waitForStarted());
    output_lines manager_says(window_manager);
    QVERIFY2(!manager_says.wait_for([](const QString& line) { return line == QLatin1String("ready"); }).isEmpty(),
             window_manager.readAllStandardError().constData());
}

void tst_keyboard_after_start::cleanupTestCase()
{
    stop(window_manager);
    stop(x_server);
}

void tst_keyboard_after_start::typed_keys_reach_the_window_after_a_start_with_files_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QStringList>("photos");
    // An empty folder loads at once: the progress dialog is gone before the
    // window manager has handed it the keyboard.
    QTest::newRow("holiday pics") << "holiday pics" << QStringList{"beach.jpg", "dunes.jpg"};
    QTest::newRow("empty folder") << "empty" << QStringList{};
}

void tst_keyboard_after_start::typed_keys_reach_the_window_after_a_start_with_files()
{
    QFETCH(QString, folder);
    QFETCH(QStringList, photos);
    const QDir in(dir.filePath(folder));
    QVERIFY(in.mkpath(QStringLiteral(".")));
    for (const QString& photo : photos)
        QVERIFY(test_files::write_jpeg(in.filePath(photo)));

    // Several starts: the keyboard went dead in some starts only.
    for (int start = 1; start <= 8; ++start) {
        QProcess datewell;
        datewell.setProcessEnvironment(on_display());
        datewell.start(test_support::helper_path(QStringLiteral("helper_datewell_main")), {in.path()});
        QVERIFY(datewell.waitForStarted());
        output_lines datewell_says(datewell);

        const QString loaded =
            datewell_says.wait_for([](const QString& line) { return line.startsWith(QLatin1String("loaded ")); });
        QVERIFY2(!loaded.isEmpty(), qPrintable(datewell_says.lines.join('\n') + QLatin1Char('\n')
                                                + QString::fromUtf8(datewell.readAllStandardError())));
        // The window's id and the hour field's middle in it: the window
        // manager may still be placing the window.
        const QStringList hour_field = loaded.split(QLatin1Char(' '));
        QCOMPARE(hour_field.size(), 4);

        QVERIFY(run_x({"mousemove", "--window", hour_field[1], hour_field[2], hour_field[3], "click", "1", "type", "5"}));
        const QString offset = datewell_says.wait_for(
            [](const QString& line) { return line.startsWith(QLatin1String("offset ")); }, 20000);
        stop(datewell);
        datewell_says.read();
        QVERIFY2(offset == QLatin1String("offset 0 0 0 5 0 0"),
                 qPrintable(QStringLiteral("start %1: the typed hour did not arrive:\n%2")
                                .arg(start)
                                .arg(datewell_says.lines.join('\n'))));

        // The folder was loaded once: a second load's progress dialog, shown
        // and gone again at once, took the keyboard with it.
        QCOMPARE(datewell_says.lines.filter(QRegularExpression(QStringLiteral("^loaded "))).size(), 1);
        QCOMPARE(datewell_says.lines.filter(QRegularExpression(QStringLiteral("^row "))).size(), photos.size());
    }
}

QTEST_GUILESS_MAIN(tst_keyboard_after_start)
#include "tst_keyboard_after_start.moc"
