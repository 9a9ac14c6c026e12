// Reads one file through the bridge, prints "FileName=<its name>" and then
// runs its event loop until it is killed, as Datewell does while the user
// looks at the window.

#include "exiftool/exiftool.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 2)
        return 2;

    const exif_tag_map tags = orv::exiftool::read_tags(arguments[1], false, false);
    std::printf("FileName=%s\n", qUtf8Printable(tags.value(QStringLiteral("FileName"))));
    std::fflush(stdout);
    return app.exec();
}
