#pragma once

#include "exiftool/exif_tag_map.h"

#include <QList>
#include <QMap>
#include <QString>

// One date tag of one file as it was before a fix: writing `old_value` back
// restores it; a tag that did not exist has an empty old value, and writing
// the empty value deletes the tag again.
struct undo_entry
{
    QString tag;
    bool existed = false;
    QString old_value;
};

// The undo information of one file, built from its cached derived values and
// tags before the fix writes anything: one entry per tag of date_tags_of_file().
QList<undo_entry> build_undo_info(const QMap<QString, QString>& values, const exif_tag_map& tags);

// The entries of the tags in `written`, the tags the fix sends to the file:
// only they need restoring. Deleting a tag the fix did not add would be a
// change of its own, and one that ExifTool refuses for files whose format it
// cannot write.
QList<undo_entry> undo_entries_for(const QList<undo_entry>& entries, const exif_tag_map& written);

// The tag map that writes `entries` back into the file, each value stored
// unconverted so that it reads back as it was read.
exif_tag_map undo_tag_map(const QList<undo_entry>& entries);
