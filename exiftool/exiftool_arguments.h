#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace orv::exiftool_arguments {

// The lines (each ending with "\n") from which ExifTool's argument-file reader
// gets back exactly `arguments`. An argument that the reader would change (a
// line feed or carriage return anywhere, leading white space, a leading "#",
// white space around the "=" of an assignment, an empty argument) goes as a
// "#[CSTR]" line with C escapes. Nothing (std::nullopt, and a logged warning)
// when one of them cannot reach ExifTool intact at all: a NUL byte anywhere,
// or "$" or "@" in an argument that needs escaping (ExifTool keeps a
// backslash in front of those).
std::optional<QByteArray> encode(const QStringList& arguments);

// `path` as a file argument: a relative path that begins with "-" gets "./"
// in front, so ExifTool does not take it for an option.
QString file_argument(const QString& path);

} // namespace orv::exiftool_arguments
