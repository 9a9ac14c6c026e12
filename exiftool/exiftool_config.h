#pragma once

#include <QString>

namespace orv::exiftool_config {

// A file of definitions that ExifTool loads at its start ("-config"): date
// tags that some programs write and ExifTool reads, but does not know how to
// write (XMP-exif:DateTime, a non-standard copy of EXIF's ModifyDate that
// lens-data tools store). Written once per process into the temporary
// folder and removed at its end; those of this user's Datewells that were
// ended (killed) before they could remove theirs go when it is written. The
// empty text when it could not be written;
// ExifTool then runs without it and leaves such tags as they are.
QString path();

} // namespace orv::exiftool_config
