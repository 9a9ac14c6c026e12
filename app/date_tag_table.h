#pragma once

#include "exiftool/exif_tag_map.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstddef>

// Every date tag Datewell knows, in one table: how the tag stores a time,
// whether and in which order it is a source of the recording time and of the
// file's zone, and what a fix and a zone change do to it. The cache, the table
// model, the fix and the undo all read it. A tag that is not in the table is
// left exactly as it is.

// How a date tag stores a time.
enum class date_convention
{
    wall_clock, // date and time without a zone (EXIF)
    own_zone,   // date and time as precise as the stored text (a year, a month, minutes,
                // a fraction of a second), with the zone the text holds or none (XMP,
                // a film's Apple keys, item list and user data)
    zoned,      // a date and a time kept in two tags, the time with its zone (IPTC)
    instant,    // date and time with its offset from UTC (the file system's dates)
    utc,        // the UTC instant without a zone (a film's QuickTime, track and
                // media dates, PNG's modification time)
    zone,       // the zone alone (EXIF OffsetTime tags)
};

// What a fix does to a tag the file holds.
enum class on_fix
{
    moved, // gets the new time in its convention
    kept,  // keeps its value (named here so that nothing guesses about it)
};

// A digest that a file keeps of one group of its tags, by which readers tell
// whether another copy of the same values is in step with the group
// (Photoshop's IPTCDigest: readers that follow the Metadata Working Group
// ignore the XMP beside an IPTC whose digest is not current).
struct group_digest
{
    const char* tag;     // where the file keeps it
    const char* current; // ExifTool's digest of the group as the file holds it now
};

// Photoshop's digest of the IPTC.
extern const group_digest iptc_digest;

struct date_tag_row
{
    // "Group:Name" as ExifTool names it with family-1 groups. The group
    // "Track#" stands for each track of a film ("Track1", "Track2", ...).
    const char* tag;
    date_convention convention;
    on_fix fix;
    // Its place among the sources of the recording time, 1 first; 0: never one.
    int source_rank;
    // Its place among the sources of the file's zone, 1 first; 0: never one.
    // The recording time's own source gives its zone before every one of
    // these but EXIF's OffsetTimeOriginal (rank 1).
    int zone_rank;
    // For a date kept in two tags (IPTC's date and time): the tag that holds
    // the date of a time, and the one that holds the time of a date. Null
    // for a tag that holds the whole date.
    const char* date_in;
    const char* time_in;
    // Added with the new time when the file lacks it and a zone change is
    // entered, where the file's format holds the tag's group.
    bool added_on_zone_change;
    // For a date without a zone of its own (EXIF's): the tag that holds its
    // zone. On a zone change it is added beside the date when nothing else
    // the file holds would give the new zone. Null for none.
    const char* zone_in;
    // Sent as the value the tag stores ("TAG#=...") rather than through
    // ExifTool's conversion for writing, which refuses a year or a month
    // alone, adds seconds to minutes and this computer's zone to a time
    // without one (a film's Apple key, item list and user data dates).
    bool sent_as_stored;
    // The digest of the group the tag belongs to, which a write of the tag
    // leaves out of step; null for none.
    const group_digest* digest;
};

// The table, in the order the fix and the undo handle the tags.
extern const date_tag_row date_tag_rows[];
extern const std::size_t date_tag_row_count;

// The row of `tag` ("Track2:MediaCreateDate" finds "Track#:MediaCreateDate");
// null for a tag the table does not know.
const date_tag_row* date_tag_row_of(const QString& tag);

// The tags of the rows that the fix moves, in table order; "Track#" rows
// stand for the matching tags of `file_tags` (a map ordered by name) and
// are listed together where the first of them stands.
QStringList moved_date_tags(const exif_tag_map& file_tags);

// The rows that are sources of the recording time, best first.
QList<const date_tag_row*> recording_time_sources();
// The rows that are sources of the file's zone, first first.
QList<const date_tag_row*> zone_sources();
