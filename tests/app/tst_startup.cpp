// Runs the program's real main() under the offscreen platform, closes its
// window once the event loop runs, and checks the start-up sequence's results.
#include "orv/application_log.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <QWidget>

#include <cstdio>

// Renaming main before including the program's source lets this file define its own main and call
// the program's as datewell_main. The #undef gives the test's own main its normal name.
#define main datewell_main
#include "app/main.cpp"
#undef main

namespace {

// Filled inside the running event loop and read after datewell_main returns, when the window and
// the log may already be gone.
struct observations
{
    bool window_was_shown = false;
    bool window_deletes_on_close = false;
    bool log_existed = false;
    int tooltip_delay = 0;
    QString organization, application, version;
} seen;

void close_windows_once_running()
{
    // A zero-delay single shot runs once the event loop is running, after the program's start-up
    // has built the window. Closing the window there is what lets the loop end, so datewell_main
    // returns.
    QTimer::singleShot(0, [] {
        auto* app = static_cast<orv::application<MainWindow>*>(QCoreApplication::instance());
        MainWindow* window = app->main_window.data();
        seen.window_was_shown = window && window->isVisible();
        seen.window_deletes_on_close = window && window->testAttribute(Qt::WA_DeleteOnClose);
        seen.log_existed = orv::application_log::instance() != nullptr;
        seen.tooltip_delay = QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay);
        seen.organization = QCoreApplication::organizationName();
        seen.application = QCoreApplication::applicationName();
        seen.version = QCoreApplication::applicationVersion();
        if (window)
            window->close();
    });
}
// Qt calls this right after the application object is constructed inside datewell_main, so the
// timer is queued before the event loop starts.
Q_COREAPP_STARTUP_FUNCTION(close_windows_once_running)

bool check(bool condition, const char* what)
{
    std::fprintf(condition ? stdout : stderr, "%s: %s\n", condition ? "PASS" : "FAIL", what);
    return condition;
}

} // namespace

int main(int argc, char* argv[])
{
    // Test mode makes QStandardPaths use test locations, so whatever the program writes during
    // start-up stays out of the user's own folders.
    QStandardPaths::setTestModeEnabled(true);
    const int result = datewell_main(argc, argv);

    // The &= operator lets every check run and print its PASS or FAIL line, even after an earlier
    // one has failed.
    bool ok = true;
    ok &= check(result == 0, "closing the main window ends the event loop with 0");
    ok &= check(seen.window_was_shown, "the main window is shown");
    ok &= check(seen.window_deletes_on_close, "the main window deletes itself on close");
    ok &= check(seen.log_existed, "the application log exists while the window runs");
    ok &= check(orv::application_log::instance() == nullptr, "the application log is destroyed before main returns");
    ok &= check(seen.tooltip_delay == 2000, "the style delays tooltips by 2 s");
    ok &= check(seen.organization == "Orvane" && seen.application == "Datewell" && seen.version == "2.1.2",
                "organization, application name and version");
    return ok ? 0 : 1;
}
