#include "app/date_tags.h"

#include "app/date_tag_convention.h"
#include "app/exif_cache.h"
#include "app/exif_date_text.h"
#include "app/timezone_text.h"
#include "app/unchanged_date_tags.h"

#include "exiftool/exiftool.h"


namespace {

const QString exif_original = QStringLiteral("ExifIFD:DateTimeOriginal");

// Whether ExifTool writes IPTC into a file of the type ExifTool read it as
// ("File:FileType"): JPEG, TIFF and the raw formats built on it, Photoshop's,
// PNG (in a text chunk), JPEG 2000, PostScript and MIE. Into the others
// (HEIF, AVIF, GIF, films) it adds none, and says nothing of it.
bool holds_iptc(const exif_tag_map& tags)
{
    static const QStringList types{
        QStringLiteral("JPEG"), QStringLiteral("MPO"), QStringLiteral("EXV"), QStringLiteral("TIFF"),
        QStringLiteral("DNG"),  QStringLiteral("CR2"), QStringLiteral("NEF"), QStringLiteral("NRW"),
        QStringLiteral("PEF"),  QStringLiteral("ARW"), QStringLiteral("SR2"), QStringLiteral("SRF"),
        QStringLiteral("ORF"),  QStringLiteral("ERF"), QStringLiteral("DCR"), QStringLiteral("K25"),
        QStringLiteral("KDC"),  QStringLiteral("MEF"), QStringLiteral("MOS"), QStringLiteral("IIQ"),
        QStringLiteral("3FR"),  QStringLiteral("FFF"), QStringLiteral("RWL"), QStringLiteral("SRW"),
        QStringLiteral("RW2"),  QStringLiteral("RAW"), QStringLiteral("PSD"), QStringLiteral("PSB"),
        QStringLiteral("PNG"),  QStringLiteral("JP2"), QStringLiteral("JPX"), QStringLiteral("EPS"),
        QStringLiteral("PS"),   QStringLiteral("MIE")};
    return types.contains(tags.value(QStringLiteral("File:FileType")));
}

// Whether a load of the file whose tags are `tags` finds the zone of
// `new_time` in it once ExifTool has stored `written`.
bool finds_new_zone(const exif_tag_map& tags, const exif_tag_map& written, const recording_time& new_time)
{
    const std::optional<int> zone = new_time.zone_offset();
    return zone && zone_offset_seconds(zone_of_tags(tags_as_stored(tags, written))) == zone;
}

// Whether `written` holds a film's UTC instant (a QuickTime, track or media
// date): the instant of the new time, whatever zone the file keeps.
bool writes_utc_instant(const exif_tag_map& written)
{
    for (auto it = written.cbegin(); it != written.cend(); ++it) {
        const date_tag_row* row = date_tag_row_of(it.key());
        if (row && row->convention == date_convention::utc)
            return true;
    }
    return false;
}

// What a tag of `row` holds as one date-time text: for a date kept in two
// tags, the date (the recording date when the file has none), a blank and the
// time; else the tag's own text.
QString stored_text(const date_tag_row& row, const QString& tag, const exif_tag_map& tags,
                    const recording_time& recorded)
{
    if (!row.date_in && !row.time_in)
        return tags.value(tag);
    QString date = row.date_in ? tags.value(QLatin1String(row.date_in)) : tags.value(tag);
    const QString time = row.time_in ? tags.value(QLatin1String(row.time_in)) : tags.value(tag);
    if (date.isEmpty())
        date = recorded.shown().toString(QStringLiteral("yyyy:MM:dd"));
    return time.isEmpty() ? date : date + QLatin1Char(' ') + time;
}

} // namespace

QStringList date_tags_of_file(const QMap<QString, QString>& values, const exif_tag_map& tags)
{
    QStringList list = moved_date_tags(tags);
    if (values.contains(QStringLiteral("DateTimeOriginalInIFD0")))
        list.removeOne(exif_original);
    return list;
}

exif_tag_map fix_tag_map(const exif_tag_map& tags, const QMap<QString, QString>& values,
                         const recording_time& new_time, bool zone_change, const QString& path)
{
    // A time taken from the file system is no date of the file's own: the
    // file's date tags (none of which holds a valid date) keep their values,
    // and no date tag is added.
    const bool time_from_file_system = values.contains(QStringLiteral("rec_from_file_system"));
    const fix_times times{recording_time_of_file(values), new_time, zone_change, has_local_film_dates(path)};

    exif_tag_map map;
    for (const QString& tag : date_tags_of_file(values, tags)) {
        const date_tag_row& row = *date_tag_row_of(tag);
        const bool present = tags.contains(tag);
        const date_convention convention = row.convention;
        if (present && time_from_file_system && convention != date_convention::instant)
            continue;
        const QString stored = tags.value(tag);
        // A blank date holds nothing to shift, and ExifTool shows it without
        // its blanks: the undo could only delete it or write other bytes.
        if (present && is_blank_datetime(stored))
            continue;
        // A zero film date was never set: it stays unset rather than get a
        // time whose zone the format cannot tell.
        if (present && convention == date_convention::utc && is_unset_datetime(stored))
            continue;
        if (convention == date_convention::zone) {
            if (present && zone_change && new_time.has_own_zone())
                map.insert(tag, text_in_convention(convention, times, stored));
        } else if (present) {
            map.insert(tag, text_in_convention(convention, times, stored_text(row, tag, tags, times.recorded)));
        } else if (zone_change && !time_from_file_system && row.added_on_zone_change && holds_iptc(tags)) {
            map.insert(tag, text_in_convention(convention, times, QString()));
        }
    }
    // Where nothing written would give the file its new zone (the EXIF dates
    // of a HEIF photo hold none, and it holds no IPTC), each date gets EXIF's
    // zone tag beside it.
    const std::optional<int> new_zone = new_time.zone_offset();
    if (zone_change && new_zone && !time_from_file_system && !finds_new_zone(tags, map, new_time)) {
        exif_tag_map zones;
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            const date_tag_row* row = date_tag_row_of(it.key());
            if (row->zone_in && !tags.contains(QLatin1String(row->zone_in)))
                zones.insert(QLatin1String(row->zone_in), zone_text_of_offset(*new_zone));
        }
        map.insert(zones);
    }
    return map;
}

bool new_zone_has_a_place(const exif_tag_map& tags, const QMap<QString, QString>& values,
                          const recording_time& new_time, bool zone_change, const QString& path)
{
    if (!zone_change || !new_time.has_own_zone() || values.contains(QStringLiteral("rec_from_file_system")))
        return true;
    const exif_tag_map written = fix_tag_map(tags, values, new_time, zone_change, path);
    return writes_utc_instant(written) || finds_new_zone(tags, written, new_time);
}

std::optional<QString> stored_text_not_written_back(const QMap<QString, QString>& values, const exif_tag_map& tags)
{
    for (const QString& tag : date_tags_of_file(values, tags)) {
        const auto stored = tags.constFind(tag);
        if (stored != tags.cend() && !is_blank_datetime(*stored) && !exiftool_writes_back(tag, *stored))
            return *stored;
    }
    return std::nullopt;
}

exif_tag_map without_unsettable_file_dates(exif_tag_map tags)
{
    tags.remove(QStringLiteral("System:FileInodeChangeDate"));
#if !defined(Q_OS_WIN) && !defined(Q_OS_MACOS)
    tags.remove(QStringLiteral("System:FileCreateDate"));
#endif
    return tags;
}

bool is_writable_time(const QDateTime& time)
{
    const int year = time.date().year();
    return time.isValid() && year >= 1 && year <= 9999;
}

bool is_writable_zone(const QString& zone)
{
    const double hours = timezone_hours(zone);
    return hours >= westmost_zone_hours && hours <= eastmost_zone_hours;
}

new_time_problem check_new_time(const QDateTime& new_time, const QString& new_zone)
{
    if (!is_writable_time(new_time))
        return new_time_problem::year_out_of_range;
    if (!is_writable_zone(new_zone))
        return new_time_problem::zone_out_of_range;
    return new_time_problem::none;
}

exif_tag_map tags_as_sent(const exif_tag_map& tags)
{
    exif_tag_map sent;
    for (auto it = tags.cbegin(); it != tags.cend(); ++it) {
        const date_tag_row* row = date_tag_row_of(it.key());
        sent.insert(row && row->sent_as_stored ? it.key() + QLatin1Char('#') : it.key(), it.value());
    }
    return sent;
}

bool write_date_tags(const QString& path, const exif_tag_map& tags, QString* reason, orv::write_mode mode)
{
    return orv::exiftool::write_tags(path, tags_as_sent(without_unsettable_file_dates(tags)), reason, mode);
}

orv::write_mode fix_write_mode(const exif_tag_map& file_tags, const exif_tag_map& written)
{
    for (auto it = written.cbegin(); it != written.cend(); ++it) {
        if (!it.value().isEmpty() && !file_tags.contains(it.key()))
            return orv::write_mode::create_missing;
    }
    return orv::write_mode::existing_only;
}
