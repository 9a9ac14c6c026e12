#include "app/command_line_paths.h"
#include "app/interface_language.h"
#include "app/mainwindow.h"
#include "app/termination_signals.h"
#include "app/translators.h"

#include "orv/application.h"
#include "orv/application_log.h"
#include "orv/message_handler.h"
#include "orv/proxy_style.h"

int main(int argc, char* argv[])
{
    qSetMessagePattern(QStringLiteral("%{time hh:mm:ss.zzz} %{if-category}%{category}: %{endif}%{message}"));
    orv::install_qt_message_handler(true, false);

    QCoreApplication::setOrganizationName(QStringLiteral("Orvane"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("orvane.com"));
    QCoreApplication::setApplicationName(QStringLiteral("Datewell"));
    QCoreApplication::setApplicationVersion(QStringLiteral("2.1.2"));
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);

    orv::application<MainWindow> app(argc, argv);
    // The installed desktop entry (datewell.desktop), by which a Linux
    // desktop shows the window with the program's name and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("datewell"));
    quit_on_termination_signals(app);

    auto* style = new orv::proxy_style;
    style->tooltip_delay = 2000;
    QApplication::setStyle(style);

    install_translators(interface_language());

    orv::application_log::init(&app);

    auto create_main_window = [&app]() {
        auto* window = new MainWindow(nullptr);
        app.main_window = window;
        return window;
    };
    MainWindow* window = create_main_window();
    QGuiApplication::setQuitOnLastWindowClosed(true);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    // What a file manager opened with Datewell, now that the window shows.
    open_command_line_paths(window, window->loading_progress());

    const int result = QApplication::exec();

    // Give std::cout and std::cerr their own buffers back while the
    // application object still exists.
    delete orv::application_log::instance();
    return result;
}
