// Starts ExifTool through the bridge with Datewell's handling of termination
// signals in place, says "ready" and runs the event loop until a signal (or
// anything else) ends it; then says "quit". The bridge's messages go to
// standard output.

#include "app/termination_signals.h"
#include "exiftool/exiftool.h"

#include <QCoreApplication>

#include <cstdio>

static void print_message(QtMsgType, const QMessageLogContext&, const QString& message)
{
    std::printf("%s\n", qUtf8Printable(message));
    std::fflush(stdout);
}

int main(int argc, char** argv)
{
    qInstallMessageHandler(&print_message);
    QCoreApplication app(argc, argv);
    quit_on_termination_signals(app);
    if (app.arguments().size() != 2)
        return 2;

    orv::exiftool::read_tags(app.arguments()[1], false, false);
    std::printf("ready\n");
    std::fflush(stdout);
    const int result = app.exec();
    std::printf("quit\n");
    return result;
}
