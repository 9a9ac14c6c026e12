// Writes a new IPTC date into PHOTO through the bridge and waits for the
// answer, which never comes: the test that starts it has its ExifTool stop
// from inside in the middle of the write (tests/exiftool/CopyPhaseStop.pm)
// and then kills this program, as a user or a power cut ends Datewell. With
// FILE_MODIFY_DATE (ExifTool's text), the write sets the photo's
// modification date as well.
//   helper_write_until_killed PHOTO [FILE_MODIFY_DATE]

#include "exiftool/exiftool.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 2 && arguments.size() != 3)
        return 2;
    exif_tag_map tags{{QStringLiteral("IPTC:DateCreated"), QStringLiteral("2021:03:04")}};
    if (arguments.size() == 3)
        tags.insert(QStringLiteral("System:FileModifyDate"), arguments[2]);
    orv::exiftool::write_tags(arguments[1], tags);
    return 0;
}
