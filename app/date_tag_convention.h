#pragma once

#include "app/date_tag_table.h"
#include "app/recording_time.h"

#include <QString>

// Whether ExifTool shows the film dates of the file at `path` in this
// computer's zone and takes them back as such (CR3), instead of as UTC.
bool has_local_film_dates(const QString& path);

// What one fix of a file starts from: the file's recording time, the new one,
// whether a zone change was entered, and how the file's film dates are shown.
struct fix_times
{
    recording_time recorded;
    recording_time moved;
    bool zone_change = false;
    bool local_film_dates = false; // as has_local_film_dates()
};

// The new text of a tag of `convention` that held `stored` (the empty text for
// a tag to be added; for a date kept in two tags, both halves as one date-time
// text): "yyyy:MM:dd hh:mm:ss" followed by what the convention adds. A text
// with a zone of its own keeps its distance to the recording time: without a
// zone change it keeps its zone and moves by exactly as much as the
// recording time does; on a zone change its wall-clock time moves as the
// recording time's does, and it takes the file's new zone. XMP-like texts
// keep their precision.
QString text_in_convention(date_convention convention, const fix_times& times, const QString& stored);

// Whether ExifTool writes `stored`, the text it read from `tag`, back as it
// stands. An XMP date whose zone is not "Z" or "+hh:mm" ("+1:00") comes back
// otherwise or not at all.
bool exiftool_writes_back(const QString& tag, const QString& stored);
