#pragma once

#include "app/recording_time.h"
#include "exiftool/exif_tag_map.h"
#include "exiftool/exiftool_arguments.h"

#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

// The date tags that the fix writes and the undo restores.

// The date tags of a file in the order they are handled: the tags the date
// tag table moves (date_tag_table.h), each track's as many as `tags` names.
// A file whose recording time came from IFD0 has no "ExifIFD:DateTimeOriginal".
QStringList date_tags_of_file(const QMap<QString, QString>& values, const exif_tag_map& tags);

// What the fix writes into one file at `path`: only the date tags it already
// has, plus the tags the table adds on a zone change (IPTC's date and time,
// where the file's format holds IPTC). Every date tag gets the one new time in
// its own convention (date_tag_convention.h): a tag with a zone of its own
// keeps its distance to the recording time; a zero film date stays unset, a
// blank date as it is. The EXIF zone tags get the file's new zone, on a zone
// change only; when nothing else would give it to the file, they are added
// beside the EXIF dates it has. When the recording time came from the file
// system, only the file-system dates of the tags it has.
exif_tag_map fix_tag_map(const exif_tag_map& tags, const QMap<QString, QString>& values,
                         const recording_time& new_time, bool zone_change, const QString& path);

// Whether the file, once fixed, holds the new zone that a zone change gives
// it where a load finds it. True without a zone change, and for a file whose
// time is an instant that holds no zone (the file system's time, a film's
// UTC dates).
bool new_zone_has_a_place(const exif_tag_map& tags, const QMap<QString, QString>& values,
                          const recording_time& new_time, bool zone_change, const QString& path);

// The first stored date text among the file's date tags that ExifTool cannot
// write back as it stands (an XMP zone "+1:00"): the undo could not restore
// it. Nothing when every one comes back as it was.
std::optional<QString> stored_text_not_written_back(const QMap<QString, QString>& values, const exif_tag_map& tags);

// `tags` without the file-system dates that ExifTool cannot set on this
// platform: the inode change date never, the creation date outside Windows
// and macOS. Sending them only earns warnings.
exif_tag_map without_unsettable_file_dates(exif_tag_map tags);

// Whether a date tag can hold `time`: ExifTool writes the year as four digits
// without a sign, so only the years 1 to 9999 come back as they were sent.
bool is_writable_time(const QDateTime& time);

// Whether `zone` ("+05:30") is one the world has: UTC-12:00 to UTC+14:00. The
// empty text (no zone) is fine.
bool is_writable_zone(const QString& zone);

// What keeps the fix from giving a file its new time: nothing, a year outside
// 1 to 9999, a shifted zone beyond UTC-12:00 to UTC+14:00, a new zone that no
// tag of the file could hold (new_zone_has_a_place), or a stored date text
// that the undo could not write back (stored_text_not_written_back).
enum class new_time_problem
{
    none,
    year_out_of_range,
    zone_out_of_range,
    zone_without_place,
    stored_text_not_restorable
};
new_time_problem check_new_time(const QDateTime& new_time, const QString& new_zone);

// `tags` as ExifTool is sent them: the tags of the rows sent as the value
// they store get a "#" ("ItemList:ContentCreateDate#"), so that ExifTool
// takes their texts as they stand ("2005", a time without a zone).
exif_tag_map tags_as_sent(const exif_tag_map& tags);

// Writes `tags` into `path` through ExifTool, as sent (tags_as_sent), leaving
// out the file dates that this platform cannot set; true when ExifTool wrote
// every tag. On failure
// `reason`, when given, receives ExifTool's words on why.
bool write_date_tags(const QString& path, const exif_tag_map& tags, QString* reason = nullptr,
                     orv::write_mode mode = orv::write_mode::create_missing);

// How the fix writes `written` into a file whose tags as read are
// `file_tags`: adding tags only when it has to, so that ExifTool puts no
// second copy of a tag beside one it keeps elsewhere in the file.
orv::write_mode fix_write_mode(const exif_tag_map& file_tags, const exif_tag_map& written);
