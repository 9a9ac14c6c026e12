#pragma once

#include "app/undo.h"

#include "exiftool/exif_tag_map.h"
#include "exiftool/exiftool_arguments.h"
#include "photo_write/file_identity.h"

#include <QList>
#include <QString>

#include <optional>

// What ExifTool changes in a file on its own while it writes the tags it was
// sent, and what the fix and the undo send beside their tags so that the file
// keeps it, or gets it back, as it was.

// The tags to send beside `written` (tags as sent, with "#" or without) so
// that ExifTool leaves alone what it would otherwise change on its own: the
// toolkit name it stamps into XMP it rewrites, and the version with which the
// IPTC standard begins each record (ExifTool adds a missing one to every
// record it rewrites, and drops a record left with nothing else). Each holds
// the value in `file_tags`, or is empty (deleted) when the file has none. A
// tag that only a further copy of its group holds (the IPTC of an AFCP
// trailer, read as "IPTC2:...") counts as the file's: ExifTool writes every
// copy through the group's own name.
exif_tag_map tags_kept_while_writing(const exif_tag_map& file_tags, const exif_tag_map& written);

// How to write `written` into a file whose tags are `file_tags`, when `mode`
// is how the tags must be written: a write that adds tags only to groups the
// file holds already (in any copy) adds them there and makes no new group.
// ExifTool would otherwise put a second IPTC into the JPEG's own segment
// beside one kept in a trailer, which no undo can take out again without
// the trailer's.
orv::write_mode without_new_copies(const exif_tag_map& file_tags, const exif_tag_map& written, orv::write_mode mode);

// The undo entries of the tags in `kept` as `file_tags` holds them.
QList<undo_entry> kept_tags_undo_info(const exif_tag_map& file_tags, const exif_tag_map& kept);

// `entries` with the old modification time carrying the fraction of a second
// that `loaded`, the file's identity when it was read, holds and ExifTool's
// whole seconds lack ("2021:03:04 06:06:07.123456789+01:00"). Unchanged when
// the identity belongs to another second than the value.
QList<undo_entry> with_modification_time_fraction(QList<undo_entry> entries,
                                                  const std::optional<orv::file_identity>& loaded);
