#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

// What files hold, read back with the exiftool command line, independently
// of the program's own ExifTool bridge.
namespace exiftool_reader {

using tag_dump = QMap<QString, QString>;

// Every tag of the file, "Group1:Name" -> value. Access and inode-change
// dates are left out: reading and writing change them by themselves.
tag_dump dump(const QString& path);
// dump() of each file, keyed by its path, read with one exiftool command.
QMap<QString, tag_dump> dump(const QStringList& paths);

// Everything ExifTool reads from the file ("-a -u -n"), unknown tags included,
// each copy of a tag under a name of its own ("IPTC:Copy1:DateCreated" beside
// "IPTC:DateCreated"). Access and inode-change dates are left out.
tag_dump whole_dump(const QString& path);

// Every date tag of the file, "Group1:Name" -> the value as stored (ExifTool's
// "-a -G1 -n -time:all", read byte for byte). Access and inode-change dates are
// left out, as in dump().
tag_dump dates(const QString& path);

// The value of `tag` ("ExifIFD:DateTimeOriginal") in the file, as ExifTool
// prints it ("-s3"); empty when the file has none.
QString value(const QString& path, const QString& tag);

// The value of `tag` in each file, in the order of `paths` ("-T"; "-" for a
// file without it).
QStringList values(const QStringList& paths, const QString& tag);

// How often `tag` ("XMP-photoshop:DateCreated") stands in the file, copies in
// other places included.
int copies(const QString& path, const QString& tag);

// What "exiftool -validate" warns of in the file.
QString validation(const QString& path);

} // namespace exiftool_reader
