// Reads and writes one file through the bridge, in an environment where
// ExifTool cannot start, and prints what the bridge reported: whether the read
// and the write succeeded and the start failure text.

#include "exiftool/exiftool.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 2)
        return 2;

    const bool read = !orv::exiftool::read_tags(arguments[1], true, false).isEmpty();
    const bool written = orv::exiftool::write_tags(arguments[1], {{QStringLiteral("XMP:Title"), QStringLiteral("x")}});
    std::printf("read=%d written=%d\nstart_failure=%s\n", int(read), int(written),
                qUtf8Printable(orv::exiftool::start_failure()));
    return 0;
}
