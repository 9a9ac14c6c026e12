#pragma once

#include "exiftool/exif_tag_map.h"

// `written`, the date tags a fix would send to a file whose tags as read are
// `file_tags`, without those that would store the text they hold already. A
// date alone that the shift leaves on its day, or an IPTC date whose day does
// not change, is not sent: ExifTool would rewrite the file, or its part of it,
// for nothing. A tag the file lacks (one a zone change adds) stays.
exif_tag_map without_unchanged_tags(const exif_tag_map& written, const exif_tag_map& file_tags);

// The tags a file whose tags as read are `file_tags` holds once ExifTool has
// stored `written` (date tags as the fix sends them) in it, as a read would
// show them; an empty value deletes its tag.
exif_tag_map tags_as_stored(exif_tag_map file_tags, const exif_tag_map& written);
