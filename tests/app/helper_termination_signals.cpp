// Starts ExifTool through the bridge with Datewell's handling of termination
// signals in place, says "ready" and runs the event loop until a signal (or
// anything else) ends it; then says "quit". The bridge's messages go to
// standard output.

#include "app/termination_signals.h"
#include "exiftool/exiftool.h"
#include "support/stdout_messages.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    print_messages_to_stdout();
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
