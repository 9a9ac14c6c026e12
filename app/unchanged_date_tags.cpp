#include "app/unchanged_date_tags.h"

#include "app/date_tag_table.h"

namespace {

// What ExifTool stores of `text`, a date and time sent to `tag`: of a date
// kept in two tags (IPTC's), the date tag keeps the date ("2024:05:10") and
// the time tag the time and its zone ("09:15:30+02:00"); every other date tag
// the text as it stands.
QString stored_part(const QString& tag, const QString& text)
{
    const date_tag_row* row = date_tag_row_of(tag);
    if (row && row->time_in)
        return text.section(QLatin1Char(' '), 0, 0);
    if (row && row->date_in)
        return text.section(QLatin1Char(' '), 1);
    return text;
}

} // namespace

exif_tag_map without_unchanged_tags(const exif_tag_map& written, const exif_tag_map& file_tags)
{
    exif_tag_map changing;
    for (auto it = written.cbegin(); it != written.cend(); ++it) {
        const auto stored = file_tags.constFind(it.key());
        if (stored == file_tags.cend() || stored.value() != stored_part(it.key(), it.value()))
            changing.insert(it.key(), it.value());
    }
    return changing;
}

exif_tag_map tags_as_stored(exif_tag_map file_tags, const exif_tag_map& written)
{
    for (auto it = written.cbegin(); it != written.cend(); ++it) {
        if (it.value().isEmpty())
            file_tags.remove(it.key());
        else
            file_tags.insert(it.key(), stored_part(it.key(), it.value()));
    }
    return file_tags;
}
