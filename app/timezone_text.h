#pragma once

#include <QString>

#include <optional>

// Time-zone texts as ExifTool stores them after a time: a sign, two-digit
// hours, ":" and two-digit minutes ("+05:30").

// The zones the world has, in hours from UTC: UTC-12:00 to UTC+14:00.
constexpr double westmost_zone_hours = -12.0;
constexpr double eastmost_zone_hours = 14.0;

// The zone text for a number of hours, rounded to the nearest minute: 5.5
// gives "+05:30", 2.3 gives "+02:18", -10.2 gives "-10:12".
QString format_timezone(float hours);

// The hours of a zone text: characters 1-2 are the hours, 4-5 the minutes (a
// pair that is no number counts 0), negative when the text starts with "-".
// The empty text gives 0.
float timezone_hours(const QString& zone);

// The offset from UTC in seconds of a zone as a date-time text ends in it:
// "Z", or a sign, one or two digits of hours, ":" and two of minutes ("+05:30",
// "+1:00"). Nothing for any other text.
std::optional<int> zone_offset_seconds(const QString& zone);

// The zone text of an offset from UTC in seconds, to the minute ("+05:30").
QString zone_text_of_offset(int offset_seconds);

// The stored zone moved by change_hours, as the new-time column and the fix
// show and write it. An empty stored zone counts as +00:00.
QString shifted_timezone(const QString& stored_zone, double change_hours);
