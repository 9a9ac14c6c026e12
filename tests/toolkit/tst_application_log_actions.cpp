// The log window's actions: console commands, saving, clearing, network report.
#include "orv/application_log.h"
#include "orv/log_file.h"

#include "support/modal_answerer.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

#include <sys/resource.h>

#include <csignal>

namespace {

// Filled by the modal callback in answer_next_box with the message box's window title and text, so
// a test can compare them after the box has closed.
struct shown_box
{
    QString title;
    QString text;
};

// Answers the next message box with button and tells what it showed.
std::shared_ptr<shown_box> answer_next_box(QMessageBox::StandardButton button)
{
    // Shared, because the callback runs later, when the modal appears, and both it and the caller
    // must see the same record.
    auto shown = std::make_shared<shown_box>();
    test_support::on_next_modal([shown, button](QWidget* modal) {
        // Any other kind of modal widget is left untouched, and the record keeps its empty
        // strings.
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box)
            return;
        shown->title = box->windowTitle();
        shown->text = box->text();
        // A box that lacks the requested button is rejected instead, so its modal loop still ends.
        if (QAbstractButton* answer = box->button(button))
            answer->click();
        else
            box->reject();
    });
    return shown;
}

} // namespace

// Drives the application_log instance created in initTestCase through its window: commands typed
// into the filter line, and the save, clear and network-report buttons. It also calls the log_file
// helpers and the network report functions directly. The fixture state lives across all slots, so
// log text added by one test is still present in later ones.
class tst_application_log_actions : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void commands_data();
    void commands();
    void help_lists_visible_commands_once();
    void line_without_command_keeps_filtering();

    void clear_needs_yes();
    void saved_file_name_and_content();
    void second_save_in_same_second_keeps_first();
    void save_button_reports_the_path();
    void unwritable_desktop_is_reported();
    void short_write_is_counted_data();
    void short_write_is_counted();
    void short_write_warning_names_the_file();
    void new_file_never_follows_a_link();

    void network_flags_data();
    void network_flags();
    void network_address_line_data();
    void network_address_line();
    void network_report_lists_loopback();
    void network_report_window();

private:
    // Where saves are expected to land: initTestCase points HOME at the temporary dir and checks
    // that Qt's desktop location resolves to this path.
    QString desktop() const { return home.filePath(QStringLiteral("Desktop")); }
    QString drain();
    void press_return(const QString& line);

    // Deleted in cleanupTestCase; filter_line is a widget inside its window.
    orv::application_log* log = nullptr;
    QLineEdit* filter_line = nullptr;
    QTemporaryDir home;
    // HOME as found at start, restored in cleanupTestCase.
    QByteArray old_home;
    // Each handler records its registration label, not the typed name, so a test can tell which
    // handler ran.
    QStringList calls; // "<command>:<arguments>"
    // Must match the name spelled out literally in the save-file pattern and the header checks of
    // saved_file_name_and_content.
    const QString app_name = QStringLiteral("Datewell");
};

void tst_application_log_actions::initTestCase()
{
    // The QCOMPARE below confirms that, even in test mode, the desktop location is HOME/Desktop.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(home.isValid());
    old_home = qgetenv("HOME");
    // HOME is switched before anything asks for the desktop path, so every save in this test goes
    // into the temporary dir.
    qputenv("HOME", QFile::encodeName(home.path()));
    // The saved header shows name and version as 'Application: Datewell (2.1.2)', and the file
    // name starts with the name.
    QCoreApplication::setApplicationName(app_name);
    QCoreApplication::setApplicationVersion(QStringLiteral("2.1.2"));
    QCOMPARE(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation), desktop());

    orv::application_log::init(qApp);
    log = orv::application_log::instance();
    // findChild returns the first QLineEdit under the window, which is taken here as the filter
    // and command line.
    filter_line = log->log_window()->findChild<QLineEdit*>();
    QVERIFY(filter_line);
    log->open_log_window();

    // Builds a handler that appends its label and the arguments it receives. 'second net' is
    // registered under 'NET', which differs from 'net' only in case, and the commands rows expect
    // 'NET' typed to reach 'net', so the earlier registration wins.
    auto record = [this](const char* name) {
        return [this, name](const QString& arguments) { calls << QLatin1String(name) + ':' + arguments; };
    };
    log->add_command(QStringLiteral("net"), record("net"));
    log->add_command(QStringLiteral("Network"), record("network"));
    log->add_command(QStringLiteral("NET"), record("second net"));
    // The trailing true makes 'secret' runnable while help_lists_visible_commands_once expects it
    // to be left out of the help list.
    log->add_command(QStringLiteral("secret"), record("secret"), true);
}

void tst_application_log_actions::cleanupTestCase()
{
    // The filter line's clear button fades with a parentless Qt animation that
    // deletes itself only when it ends; let it end.
    QTest::qWait(400);
    delete log; // before the application object, as main does
    // Restores HOME for whatever runs after the test case.
    qputenv("HOME", old_home);
}

QString tst_application_log_actions::drain()
{
    // The log length is taken before the drain; the new part is then everything past that length,
    // which assumes drain_capture only appends.
    const QString before = log->log_text(app_name);
    // drain_capture is reached through the meta-object by name; if that call fails, an empty
    // string comes back.
    if (!QMetaObject::invokeMethod(log, "drain_capture"))
        return QString();
    return log->log_text(app_name).mid(before.size());
}

void tst_application_log_actions::press_return(const QString& line)
{
    filter_line->setText(line);
    // Commands are dispatched on Return, so the whole line is set first and then Return is
    // pressed.
    QTest::keyClick(filter_line, Qt::Key_Return);
}

void tst_application_log_actions::commands_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("call");
    QTest::newRow("exact name") << "net" << "net:";
    QTest::newRow("capitals") << "NET" << "net:";
    // The arguments are everything after the name, leading blank included: 'net on eth0' gives '
    // on eth0'.
    QTest::newRow("blank kept in arguments") << "net on eth0" << "net: on eth0";
    // 'netwo' has no blank after 'net' and still runs net with 'wo', so matching is by prefix, and
    // 'network' is not a prefix of 'netwo'.
    QTest::newRow("word glued to the name") << "netwo" << "net:wo";
    // 'network Up' starts with both 'net' and 'network'; the longer name is chosen, and its
    // arguments keep the leading blank.
    QTest::newRow("longest name wins") << "network Up" << "network: Up";
    // Registered as 'Network', the command is still found when typed in capitals.
    QTest::newRow("registered in mixed case") << "NETWORK" << "network:";
    QTest::newRow("hidden commands run") << "secret x" << "secret: x";
}

void tst_application_log_actions::commands()
{
    QFETCH(QString, line);
    QFETCH(QString, call);
    calls.clear();
    press_return(line);
    QCOMPARE(calls, QStringList{call});
    // Once a command has run, the line is emptied; plain filter text stays, as
    // line_without_command_keeps_filtering shows.
    QVERIFY(filter_line->text().isEmpty());
}

void tst_application_log_actions::help_lists_visible_commands_once()
{
    // Discards earlier captured output so the comparison sees only the help text.
    drain();
    press_return(QStringLiteral("HELP me"));
    QVERIFY(filter_line->text().isEmpty());
    // Names appear in lower case, each once: 'NET' adds nothing beside 'net', 'Network' shows as
    // 'network', the hidden 'secret' is left out, and the argument 'me' is ignored.
    QCOMPARE(drain(), QStringLiteral("List of commands:\n    help\n    net\n    network\n"));
}

void tst_application_log_actions::line_without_command_keeps_filtering()
{
    log->add_data(app_name, QStringLiteral("a line about cameras\nanother line\n"));
    calls.clear();
    // 'camera' starts no registered command, so Return leaves the text in place. It keeps acting
    // as a filter, and only the line containing it stays in the current tab.
    press_return(QStringLiteral("camera"));
    QVERIFY(calls.isEmpty());
    QCOMPARE(filter_line->text(), QStringLiteral("camera"));
    auto* tabs = log->log_window()->findChild<QTabWidget*>();
    QCOMPARE(qobject_cast<QTextEdit*>(tabs->currentWidget())->toPlainText(),
             QStringLiteral("a line about cameras\n"));
    // Clears the filter so later tests see the whole log.
    filter_line->clear();
}

void tst_application_log_actions::clear_needs_yes()
{
    log->add_data(app_name, QStringLiteral("kept\n"));
    // A second application's log checks that Clear empties every log, not just this application's.
    log->add_data(QStringLiteral("Other"), QStringLiteral("other text\n"));
    const QString before = log->log_text(app_name);

    // The button is found by position, as the second QPushButton child; the text check catches a
    // change in that order.
    auto* clear_button = log->log_window()->findChildren<QPushButton*>().at(1);
    QCOMPARE(clear_button->text(), QStringLiteral("Clear log"));
    auto shown = answer_next_box(QMessageBox::No);
    clear_button->click();
    QCOMPARE(shown->title, QStringLiteral("Clear application logs"));
    QCOMPARE(shown->text, QStringLiteral("Do you really want to clear the application logs?"));
    // Answering No must leave the text exactly as it was.
    QCOMPARE(log->log_text(app_name), before);

    // The record is not needed this time; only the outcome is checked.
    answer_next_box(QMessageBox::Yes);
    clear_button->click();
    QCOMPARE(log->log_text(app_name), QString());
    QCOMPARE(log->log_text(QStringLiteral("Other")), QString());
    auto* tabs = log->log_window()->findChild<QTabWidget*>();
    // Every tab's text view must be empty as well, not only the stored text.
    for (int i = 0; i < tabs->count(); ++i)
        QCOMPARE(qobject_cast<QTextEdit*>(tabs->widget(i))->toPlainText(), QString());
}

void tst_application_log_actions::saved_file_name_and_content()
{
    log->add_data(QStringLiteral("Zeta"), QStringLiteral("zeta text\n"));
    log->add_data(QStringLiteral("Alpha"), QStringLiteral("alpha text\n"));
    // The non-ASCII character checks that the file is written as UTF-8 and read back the same way.
    log->add_data(app_name, QStringLiteral("application text \u00e4\n"));

    // The file name carries seconds since the epoch, so it must fall between these two readings.
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    const QString path = log->save_log();
    const qint64 after = QDateTime::currentSecsSinceEpoch();

    const QRegularExpression name_re(QStringLiteral(R"(^Datewell Log (\d+)\.log$)"));
    const auto name = name_re.match(QFileInfo(path).fileName());
    QVERIFY2(name.hasMatch(), qPrintable(path));
    QVERIFY(name.captured(1).toLongLong() >= before && name.captured(1).toLongLong() <= after);
    QCOMPARE(QFileInfo(path).absolutePath(), desktop());

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // Lines of 80 dashes separate the header, the network report and each application block.
    const QString separator(80, QLatin1Char('-'));
    const QString expected_start = QStringLiteral("Application: Datewell (2.1.2)\nInstalled at: %1\nDate: ")
                                       .arg(QCoreApplication::applicationDirPath());
    QVERIFY2(text.startsWith(expected_start), qPrintable(text.left(200)));
    const QStringList lines = text.split(QLatin1Char('\n'));
    // Index 0 to 2 hold the Application, Installed at and Date lines, so index 3 is the first
    // separator.
    QCOMPARE(lines[3], separator);
    // This application's log comes first, then the others by name: Alpha, Other, Zeta, although
    // Zeta was added before Alpha. 'Other' is empty after clear_needs_yes but still gets its own
    // block.
    const QString tail = QStringLiteral("\n") + separator + QStringLiteral("\n\n") + log->log_text(app_name)
                         + QStringLiteral("\n\n") + separator + QStringLiteral("\nApplication: Alpha\nalpha text\n")
                         + QStringLiteral("\n\n") + separator + QStringLiteral("\nApplication: Other\n")
                         + QStringLiteral("\n\n") + separator + QStringLiteral("\nApplication: Zeta\nzeta text\n");
    QVERIFY2(text.endsWith(tail), qPrintable(text.right(600)));
    // The network report must appear framed by two separators.
    QVERIFY(text.contains(QLatin1Char('\n') + separator + QLatin1Char('\n') + orv::application_log::network_report()
                          + separator + QStringLiteral("\n\n")));
}

void tst_application_log_actions::second_save_in_same_second_keeps_first()
{
    // Two saves may fall into different seconds; a taken name is made so.
    const QString taken = desktop() + QLatin1Char('/') + orv::application_log::log_file_name() + ".log";
    {
        QFile file(taken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("first save");
    }
    const QString path = log->save_log();
    QVERIFY(!path.isEmpty());
    // The ' (2)' suffix is checked only when the save stayed in the same second; either way, the
    // first file must keep its content.
    if (QFileInfo(path).fileName().startsWith(QFileInfo(taken).completeBaseName())) {
        QCOMPARE(path, desktop() + QLatin1Char('/') + QFileInfo(taken).completeBaseName() + " (2).log");
    }
    QFile first(taken);
    QVERIFY(first.open(QIODevice::ReadOnly));
    QCOMPARE(first.readAll(), QByteArray("first save"));
}

void tst_application_log_actions::save_button_reports_the_path()
{
    auto shown = answer_next_box(QMessageBox::Ok);
    // The first push button is Save, and the Ok answer closes the message it shows.
    log->log_window()->findChildren<QPushButton*>().at(0)->click();
    QCOMPARE(shown->title, QStringLiteral("Application logs saved"));
    const QString prefix = QStringLiteral("The application logs were saved to\n");
    QVERIFY2(shown->text.startsWith(prefix), qPrintable(shown->text));
    // Everything after the prefix is the saved path, which must exist.
    QVERIFY(QFile::exists(shown->text.mid(prefix.size())));
}

void tst_application_log_actions::unwritable_desktop_is_reported()
{
    // A plain file where the desktop folder should be.
    QTemporaryDir other_home;
    QFile blocker(other_home.filePath(QStringLiteral("Desktop")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // HOME now points where Desktop is a regular file, so the log file cannot be created there.
    qputenv("HOME", QFile::encodeName(other_home.path()));
    auto shown = answer_next_box(QMessageBox::Ok);
    const QString path = log->save_log();
    // HOME is restored before any check, so a failing QCOMPARE cannot leave it pointing at the
    // other dir.
    qputenv("HOME", QFile::encodeName(home.path()));

    // On failure save_log returns an empty path, and the error shows in a box instead.
    QCOMPARE(path, QString());
    QCOMPARE(shown->title, QStringLiteral("Failed to save application logs"));
    QVERIFY2(shown->text.startsWith(QStringLiteral("Can't save the application logs to\n%1/Datewell Log ")
                                        .arg(blocker.fileName())),
             qPrintable(shown->text));
    QVERIFY(shown->text.endsWith(
        QStringLiteral("\n\nYou might not have write permission or the disk might be full.")));
}

void tst_application_log_actions::short_write_is_counted_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("fails_at_flush");
    // 100 bytes fit in QFile's buffer, so the failure shows up only at the flush, which logs a
    // debug message.
    QTest::newRow("buffered, fails at the flush") << 100 << true;
    // 100000 bytes exceed the buffer, so the write itself fails first; only the small row expects
    // the flush message.
    QTest::newRow("larger than the buffer, fails at once") << 100000 << false;
}

void tst_application_log_actions::short_write_is_counted()
{
    QFETCH(int, size);
    QFETCH(bool, fails_at_flush);
    // Every write to /dev/full fails with no space left on the device; the test is skipped where
    // that device does not exist.
    if (!QFile::exists(QStringLiteral("/dev/full")))
        QSKIP("needs /dev/full");
    QFile full(QStringLiteral("/dev/full"));
    QVERIFY(full.open(QIODevice::WriteOnly | QIODevice::Text));
    if (fails_at_flush)
        QTest::ignoreMessage(QtDebugMsg, "Failed to flush logfile QFile instance.");
    // write_and_close returns the count written, which must fall short, and it closes the file
    // even after the failure.
    QVERIFY(orv::log_file::write_and_close(full, QByteArray(size, 'x')) < size);
    QVERIFY(!full.isOpen());

    // A normal file as the control case: the full count is returned and reaches disk.
    QTemporaryDir dir;
    QFile fine(dir.filePath(QStringLiteral("fine.log")));
    QVERIFY(fine.open(QIODevice::WriteOnly | QIODevice::Text));
    QCOMPARE(orv::log_file::write_and_close(fine, QByteArray(size, 'x')), qint64(size));
    QCOMPARE(QFileInfo(fine.fileName()).size(), qint64(size));
}

// A desktop path holding "%2" and "%3" is shown as it stands. The file size
// limit of the process makes the write fall short.
void tst_application_log_actions::short_write_warning_names_the_file()
{
    // QTemporaryDir replaces the XXXXXX; the '%2%3' part must reach the message unchanged, which
    // the startsWith check below requires.
    QTemporaryDir other_home(QDir::tempPath() + QStringLiteral("/home%2%3-XXXXXX"));
    QVERIFY(QDir(other_home.path()).mkdir(QStringLiteral("Desktop")));
    qputenv("HOME", QFile::encodeName(other_home.path()));
    // With SIGXFSZ ignored, a write past the file size limit fails with a short count instead of
    // ending the process.
    const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old_limit{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
    rlimit small_limit = old_limit;
    // The separator alone is 80 characters, so a 64-byte limit cuts every save short.
    small_limit.rlim_cur = 64;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small_limit), 0);

    auto shown = answer_next_box(QMessageBox::Ok);
    log->save_log();

    // The limit, the signal handler and HOME are restored right after the save, before any check
    // can return early.
    setrlimit(RLIMIT_FSIZE, &old_limit);
    std::signal(SIGXFSZ, old_handler);
    qputenv("HOME", QFile::encodeName(home.path()));

    const QStringList saved = QDir(other_home.filePath(QStringLiteral("Desktop"))).entryList(QDir::Files);
    // Exactly one file shows that creating it worked and only the write fell short.
    QCOMPARE(saved.size(), 1);
    const QString path = other_home.filePath(QStringLiteral("Desktop/")) + saved.first();
    QCOMPARE(shown->title, QStringLiteral("Failed to save application logs"));
    const QString expected_start =
        QStringLiteral("Failed to write the complete application logs to\n") + path + QStringLiteral("\n\nCould only write ");
    QVERIFY2(shown->text.startsWith(expected_start), qPrintable(shown->text));
    QVERIFY(shown->text.endsWith(QStringLiteral(" bytes. The disk might be full.")));
}

void tst_application_log_actions::new_file_never_follows_a_link()
{
    QTemporaryDir dir;
    const QString victim = dir.filePath(QStringLiteral("victim"));
    {
        QFile file(victim);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("precious");
    }
    const QString base = dir.filePath(QStringLiteral("Datewell Log 1"));
    // The first candidate name is a link to an existing file and the second a dangling link;
    // open_new must skip both.
    QVERIFY(QFile::link(victim, base + ".log"));
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("nowhere")), base + " (2).log"));

    QFile file;
    QVERIFY(orv::log_file::open_new(file, base, QStringLiteral(".log")));
    // Both links count as taken, so the third name is used.
    QCOMPARE(file.fileName(), base + " (3).log");
    QCOMPARE(orv::log_file::write_and_close(file, "new"), qint64(3));
    QFile check(victim);
    QVERIFY(check.open(QIODevice::ReadOnly));
    QCOMPARE(check.readAll(), QByteArray("precious"));
    // The dangling link's target was never created, so that link was not followed either.
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("nowhere"))));

    QFile nowhere;
    // With a missing directory, open_new fails, yet the file name is still set to the first
    // candidate.
    QVERIFY(!orv::log_file::open_new(nowhere, dir.filePath(QStringLiteral("missing/x")), QStringLiteral(".log")));
    QCOMPARE(nowhere.fileName(), dir.filePath(QStringLiteral("missing/x.log")));
}

void tst_application_log_actions::network_flags_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<QString>("text");
    using I = QNetworkInterface;
    // No flags give an empty string.
    QTest::newRow("none") << 0 << "";
    QTest::newRow("loopback") << int(I::IsUp | I::IsRunning | I::IsLoopBack) << "IsUp|IsRunning|IsLoopBack";
    // Flags are listed in a fixed order, whatever order they were combined in, joined by '|'.
    QTest::newRow("all, in fixed order")
        << int(I::CanMulticast | I::IsPointToPoint | I::IsLoopBack | I::CanBroadcast | I::IsRunning | I::IsUp)
        << "IsUp|IsRunning|CanBroadcast|IsLoopBack|IsPointToPoint|CanMulticast";
    // A bit outside the named flags is dropped from the text.
    QTest::newRow("unknown bits ignored") << int(I::CanBroadcast) + 0x400 << "CanBroadcast";
}

void tst_application_log_actions::network_flags()
{
    QFETCH(int, flags);
    QFETCH(QString, text);
    QCOMPARE(orv::application_log::network_flags_text(QNetworkInterface::InterfaceFlags(flags)), text);
}

void tst_application_log_actions::network_address_line_data()
{
    QTest::addColumn<QString>("ip");
    QTest::addColumn<QString>("scope");
    QTest::addColumn<int>("prefix");
    QTest::addColumn<QString>("line");
    QTest::newRow("IPv4") << "192.168.1.20" << "" << 24 << "\tAddress: 192.168.1.20/24\n";
    // A scope id goes after a '%' and before the prefix length.
    QTest::newRow("IPv6 with scope") << "fe80::1" << "eth0" << 64 << "\tAddress: fe80::1%eth0/64\n";
    // '%1x' reads like a '%1' placeholder in a format string; the line must still show it
    // unchanged.
    QTest::newRow("scope that reads like a placeholder") << "fe80::1" << "1x" << 64 << "\tAddress: fe80::1%1x/64\n";
}

void tst_application_log_actions::network_address_line()
{
    QFETCH(QString, ip);
    QFETCH(QString, scope);
    QFETCH(int, prefix);
    QFETCH(QString, line);
    QHostAddress address(ip);
    address.setScopeId(scope);
    QNetworkAddressEntry entry;
    entry.setIp(address);
    entry.setPrefixLength(prefix);
    QCOMPARE(orv::application_log::network_address_line(entry), line);
}

void tst_application_log_actions::network_report_lists_loopback()
{
    // 'lo' is the usual loopback name on Linux; the test is skipped where no such interface
    // exists.
    const QNetworkInterface loopback = QNetworkInterface::interfaceFromName(QStringLiteral("lo"));
    if (!loopback.isValid())
        QSKIP("no loopback interface");
    const QString report = orv::application_log::network_report();
    // The interface line shows 'lo' twice and the hardware address, then a tab and the flag text
    // on the next line.
    QVERIFY2(report.contains(QStringLiteral("Interface: lo (lo) HW: %1\n\t").arg(loopback.hardwareAddress())
                             + orv::application_log::network_flags_text(loopback.flags())),
             qPrintable(report));
    // The address line is checked only when the interface has address entries.
    if (!loopback.addressEntries().isEmpty())
        QVERIFY(report.contains(QStringLiteral("\tAddress: 127.0.0.1/8\n")));
    QVERIFY(report.endsWith(QLatin1Char('\n')));
}

void tst_application_log_actions::network_report_window()
{
    // The third push button opens the report window.
    log->log_window()->findChildren<QPushButton*>().at(2)->click();
    QTextEdit* report = nullptr;
    // The report is a top-level QTextEdit, found by its window title.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->windowTitle() == QLatin1String("Network report"))
            report = qobject_cast<QTextEdit*>(widget);
    }
    QVERIFY(report);
    QVERIFY(report->isVisible());
    QVERIFY(report->isReadOnly());
    QCOMPARE(report->windowModality(), Qt::ApplicationModal);
    QCOMPARE(report->toPlainText(), orv::application_log::network_report());
    QPointer<QTextEdit> guard(report);
    report->close();
    // The window is expected to delete itself on close; QTRY_VERIFY keeps the event loop running
    // until the deferred deletion clears the guard.
    QTRY_VERIFY(guard.isNull());
}

QTEST_MAIN(tst_application_log_actions)
#include "tst_application_log_actions.moc"
