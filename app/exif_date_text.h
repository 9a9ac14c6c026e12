#pragma once

#include <QDateTime>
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
// after it (a zone after "+" or "-", and a "Z" for UTC, are cut off), each of at least three
// ":"-separated fields. Further fields and parts are ignored, and so is a
// fraction of the seconds ("59.25" gives "59"); the fields are not checked for
// digits. Nothing when a part has too few fields.
std::optional<recording_time_fields> split_exif_datetime(const QString& text);

// Whether text says that no date was set: empty, blank or zero
// ("0000:00:00 00:00:00", "    :  :     :  :  ").
bool is_unset_datetime(const QString& text);

// Whether text is a date without digits: empty, or blanks and colons alone
// ("    :  :     :  :", as ExifTool shows the blank date of a camera without
// a clock).
bool is_blank_datetime(const QString& text);

// The zone at the end of a time or date-time text ("14:03:59+02:00" gives
// "+02:00"): from its last "+", or without one its last "-", to the end. The
// empty text when it has neither.
QString trailing_zone(const QString& text);

// An XMP date-time that gives hours and minutes only ("2016:04:04 04:04+02:00",
// which XMP allows) with the seconds as zero ("2016:04:04 04:04:00+02:00");
// any other text as it stands.
QString xmp_datetime_with_seconds(const QString& text);

// What a stored date-time text holds after its seconds: a fraction of a second
// (".25") and a zone ("+03:00", or "Z" for UTC); each empty when the text holds
// none. A text without a time part has neither.
struct date_time_tail
{
    QString fraction;
    QString zone;
};
date_time_tail tail_of_exif_datetime(const QString& text);

// How much of a date and time a stored text gives: 1 to 3 date fields (a
// year; a year and a month; a date), and 0, 2 or 3 time fields (none; hours
// and minutes; with seconds).
struct date_time_precision
{
    int date_fields = 3;
    int time_fields = 3;
};
// The precision of `text`; a text that gives none of these reads as a full
// date and time.
date_time_precision precision_of_exif_datetime(const QString& text);

// `time` ("yyyy:MM:dd hh:mm:ss") cut to `precision` ("yyyy:MM", "yyyy:MM:dd hh:mm").
QString text_with_precision(const QDateTime& time, const date_time_precision& precision);
