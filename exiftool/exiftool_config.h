#pragma once

#include <QString>
#include <QStringList>

namespace orv::exiftool_config {

// A file of definitions that ExifTool loads at its start ("-config"): date
// tags that some programs write and ExifTool reads, but does not know how to
// write (XMP-exif:DateTime, a non-standard copy of EXIF's ModifyDate that
// lens-data tools store). Each Datewell keeps its own in the temporary
// folder, private to this user, and holds a lock (flock) on it for as long as
// it runs; it removes it when it ends.
//
// The path of that file, made sure to hold the definitions right now: a file
// that was removed (by a temporary-file cleaner, say) or changed since is
// written again, under a new name. Asked for before every start of ExifTool.
// The empty text when it could not be written; ExifTool then runs without
// definitions and leaves such tags as they are.
QString path();

// `arguments` of an ExifTool start with the file after their "-config"
// replaced by path() of this moment (the empty text, which makes ExifTool read
// no definitions at all, when it cannot be written). Arguments without
// "-config" are left as they are.
QStringList with_current_definitions(QStringList arguments);

// Removes from the temporary folder the definitions left by this user's
// Datewells that ended before they could remove their own (they were killed,
// or crashed): files named as Datewell names them, holding exactly these
// definitions, whose lock nobody holds. A running Datewell holds its lock
// whatever its process id looks like from here (in another pid namespace, for
// one), so process ids decide nothing. Done whenever path() writes a file.
void remove_left_by_ended_datewells();

} // namespace orv::exiftool_config
