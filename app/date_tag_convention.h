#pragma once

#include "app/recording_time.h"

#include <QString>

// How each date tag stores a recording time.
enum class date_convention
{
    wall_clock, // date and time without a zone (EXIF)
    xmp,        // date and time with what the stored text holds beside them: a
                // fraction of a second and a zone; a date alone stays a date alone
    zoned,      // date and time with the time's own zone, none without one (IPTC)
    instant,    // date and time with its offset from UTC (the file system's dates)
    utc,        // the UTC instant without a zone (a film's QuickTime, track and
                // media dates, PNG's modification time)
    zone,       // the zone alone (EXIF OffsetTime tags)
};

// The convention of the date tag `tag` ("XMP-xmp:CreateDate").
date_convention convention_of(const QString& tag);

// Whether ExifTool shows the film dates of the file at `path` in this
// computer's zone and takes them back as such (CR3), instead of as UTC.
bool has_local_film_dates(const QString& path);

// `time` as a tag of `convention` stores it, for a tag that held `stored` (the
// empty text for a tag to be added): "yyyy:MM:dd hh:mm:ss" followed by what
// the convention adds. `local_film_dates`: as has_local_film_dates().
QString text_in_convention(date_convention convention, const recording_time& time, const QString& stored,
                           bool local_film_dates);

// Whether ExifTool writes `stored`, the text it read from `tag`, back as it
// stands. An XMP date whose zone is not "Z" or "+hh:mm" ("+1:00") comes back
// otherwise or not at all.
bool exiftool_writes_back(const QString& tag, const QString& stored);
