#include "app/unchanged_date_tags.h"

namespace {

// What ExifTool stores of `text`, a date and time sent to `tag`: an IPTC date
// keeps the date ("2024:05:10"), an IPTC time the time and its zone
// ("09:15:30+02:00"); every other date tag the text as it stands.
QString stored_part(const QString& tag, const QString& text)
{
    if (!tag.startsWith(QLatin1String("IPTC")))
        return text;
    if (tag.endsWith(QLatin1String("Date")))
        return text.section(QLatin1Char(' '), 0, 0);
    if (tag.endsWith(QLatin1String("Time")))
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
