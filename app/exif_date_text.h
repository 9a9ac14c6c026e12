#pragma once

#include <QString>

#include <optional>

// The date-time text ExifTool reads and writes. A zone text may follow the
// seconds directly ("2019:07:05 14:03:59+02:00").
constexpr char exif_datetime_format[] = "yyyy:MM:dd hh:mm:ss";

// The digit groups of a recording time exactly as they stand in the text.
struct recording_time_fields
{
    QString year;
    QString month;
    QString day;
    bool has_time = false; // false: hour, minute and second are not given
    QString hour;
    QString minute;
    QString second;
};

// Splits an ExifTool date-time text: the date before the first blank, the time
// after it (a zone after "+" or "-" is cut off), each of at least three
// ":"-separated fields. Further fields and parts are ignored, and so is a
// fraction of the seconds ("59.25" gives "59"); the fields are not checked for
// digits. Nothing when a part has too few fields.
std::optional<recording_time_fields> split_exif_datetime(const QString& text);
