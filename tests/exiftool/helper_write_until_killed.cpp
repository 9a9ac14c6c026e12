// Writes a new IPTC date into PHOTO through the bridge and waits for the
// answer, which never comes: the test that starts it has its ExifTool stop
// from inside in the middle of the write (tests/exiftool/CopyPhaseStop.pm)
// and then kills this program, as a user or a power cut ends Datewell.
//   helper_write_until_killed PHOTO

#include "exiftool/exiftool.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 2)
        return 2;
    orv::exiftool::write_tags(arguments[1], {{QStringLiteral("IPTC:DateCreated"), QStringLiteral("2021:03:04")}});
    return 0;
}
