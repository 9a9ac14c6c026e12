// Reads one file through the bridge and ends, either by quitting the event
// loop ("quit": the aboutToQuit hook stops the worker) or without running
// one ("exit": the stop at application exit). Prints the tags and the
// bridge's messages on standard output.

#include "exiftool/exiftool.h"
#include "support/stdout_messages.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    print_messages_to_stdout();
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 3)
        return 2;

    const exif_tag_map tags = orv::exiftool::read_tags(arguments[2], false, false);
    std::printf("FileName=%s\n", qUtf8Printable(tags.value(QStringLiteral("FileName"))));
    if (arguments[1] == QLatin1String("quit")) {
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
        return app.exec();
    }
    return 0;
}
