#pragma once

#include <QString>

#include <optional>

#include <time.h>

namespace orv {

// The instant an ExifTool date text names as a file time, to the nanosecond:
// "yyyy:MM:dd hh:mm:ss", optionally with a fraction of a second of up to
// nine digits and a zone ("Z", "+hh:mm", "-hhmm"); without a zone, local
// time, as ExifTool reads it. Nothing for any other text.
std::optional<struct timespec> file_time_from_exif(const QString& text);

} // namespace orv
