// Writes a new IPTC date and modification date into PHOTO through the bridge, as the user this
// program runs as (a test starts it through setpriv as another user), and
// reports, one "key=value" a line: written (1 or 0), reason (why not),
// warnings (what the user is told of a written file).
//   helper_write_and_report PHOTO

#include "exiftool/exiftool.h"
#include "support/key_value_lines.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 2)
        return 2;
    // With the file's modification date, as a fix sends it.
    const exif_tag_map tags{{QStringLiteral("IPTC:DateCreated"), QStringLiteral("2021:03:04")},
                            {QStringLiteral("System:FileModifyDate"), QStringLiteral("2021:03:04 05:06:07+00:00")}};
    QString reason;
    QStringList warnings;
    const bool written =
        orv::exiftool::tags_written_by(orv::exiftool::write_tags_async(arguments[1], tags), tags, &reason, &warnings);
    test_support::print_key_value("written", written ? QStringLiteral("1") : QStringLiteral("0"));
    test_support::print_key_value("reason", reason);
    test_support::print_key_value("warnings", warnings.join(QLatin1Char(' ')));
    orv::exiftool::shutdown();
    return 0;
}
