#pragma once

#include "exiftool/exif_tag_map.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace orv {

// Whether a write may add the tags it names that the file does not have yet
// (and the groups that hold them), or only changes and deletes the ones the
// file has. A tag ExifTool keeps in several places of a file is written in
// every place either way; only where it is missing does ExifTool add it, so
// a file whose IPTC lives in a trailer alone would get a second copy in the
// JPEG's own segment.
// With into_existing_groups, missing tags are added only to the groups the
// file holds already (an IPTC kept in a trailer gets the tag there, and no
// second IPTC is made in the JPEG's own segment).
enum class write_mode { create_missing, existing_only, into_existing_groups };

} // namespace orv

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

// The command lines that read every tag of `path`; with `group1`, the names
// carry their family-1 group and tags sharing a name in different groups are
// all reported. Nothing when the name cannot reach ExifTool intact.
std::optional<QByteArray> read_command(const QString& path, bool group1);

// The command lines that read the tags `names` ("TimeCreated") of `path`,
// as read_command() prints them. Nothing when an argument cannot reach
// ExifTool intact.
std::optional<QByteArray> specific_read_command(const QString& path, const QStringList& names);

// The command lines that write `path` with `tags` (an empty value deletes
// the tag) into a new version, which the bridge then puts in place of
// `path`: where that new version goes (output_arguments()) follows them,
// chosen for each time the command is sent. Without a new version, ExifTool
// writes `path` in place (for tags of the file system alone, which change no
// byte of the file). Nothing when an argument cannot reach ExifTool intact.
std::optional<QByteArray> write_command(const QString& path, bool new_version, const exif_tag_map& tags,
                                        write_mode mode = write_mode::create_missing);
// The command lines that have ExifTool write its new version into the new
// file `new_version`.
std::optional<QByteArray> output_arguments(const QString& new_version);

// Whether `tag` (with or without its group, or "#" for the raw value) is one
// of the file system's, not of the file's contents: "System:FileModifyDate".
bool is_file_system_tag(const QString& tag);

} // namespace orv::exiftool_arguments
