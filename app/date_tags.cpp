#include "app/date_tags.h"

#include "app/exif_date_text.h"
#include "app/timezone_text.h"

#include "exiftool/exiftool.h"

#include <QRegularExpression>

namespace {

const QString exif_original = QStringLiteral("ExifIFD:DateTimeOriginal");
const QString ifd0_original = QStringLiteral("IFD0:DateTimeOriginal");
const QString iptc_date = QStringLiteral("IPTC:DateCreated");
const QString iptc_time = QStringLiteral("IPTC:TimeCreated");

// How a date tag takes the new time.
enum class date_tag_kind
{
    exif,      // date and time, no zone
    xmp,       // date and time with the fraction of a second and the zone it holds
    quicktime, // date and time as ExifTool shows them, no zone (ExifTool keeps
               // the format's UTC convention on its own, both ways)
    zoned,     // IPTC and file-system dates: date and time with the file's zone
    zone,      // EXIF zone tags: the file's zone alone
};

date_tag_kind kind_of(const QString& tag)
{
    if (tag.startsWith(QLatin1String("IPTC:")) || tag.startsWith(QLatin1String("System:")))
        return date_tag_kind::zoned;
    if (tag.startsWith(QLatin1String("ExifIFD:OffsetTime")))
        return date_tag_kind::zone;
    if (tag.startsWith(QLatin1String("XMP-")))
        return date_tag_kind::xmp;
    if (tag.startsWith(QLatin1String("QuickTime:")) || tag.startsWith(QLatin1String("Track")))
        return date_tag_kind::quicktime;
    return date_tag_kind::exif;
}

// The dates of a QuickTime file's tracks and media, one set per track
// ("Track1:MediaCreateDate", "Track2:TrackModifyDate").
QStringList track_date_tags(const exif_tag_map& tags)
{
    static const QRegularExpression track_date(
        QStringLiteral("^Track\\d+:(Track|Media)(Create|Modify)Date$"));
    // The map is ordered by name: the track groups stand together.
    const QString group_start = QStringLiteral("Track");
    QStringList found;
    for (auto it = tags.lowerBound(group_start); it != tags.cend() && it.key().startsWith(group_start); ++it) {
        if (track_date.match(it.key()).hasMatch())
            found << it.key();
    }
    return found;
}

// The new time for an XMP date that held `old_value`: the fraction of a second
// stays; so does the zone, moved by the entered change when there is one. A
// date stored without a time of day gets the new text as it stands.
QString new_xmp_text(const QString& old_value, const QString& new_text, bool alter_timezone, double timezone)
{
    const std::optional<recording_time_fields> fields = split_exif_datetime(xmp_datetime_with_seconds(old_value));
    if (!fields || !fields->has_time)
        return new_text;
    const date_time_tail tail = tail_of_exif_datetime(old_value);
    QString zone = tail.zone;
    if (!zone.isEmpty() && alter_timezone)
        zone = shifted_timezone(zone == QLatin1String("Z") ? QStringLiteral("+00:00") : zone, timezone);
    return new_text + tail.fraction + zone;
}

} // namespace

QStringList date_tags_of_file(const QMap<QString, QString>& values, const exif_tag_map& tags)
{
    QStringList list{exif_original,
                     QStringLiteral("ExifIFD:CreateDate"),
                     QStringLiteral("IFD0:ModifyDate"),
                     QStringLiteral("ExifIFD:OffsetTimeOriginal"),
                     QStringLiteral("ExifIFD:OffsetTimeDigitized"),
                     QStringLiteral("ExifIFD:OffsetTime"),
                     QStringLiteral("XMP-photoshop:DateCreated"),
                     QStringLiteral("XMP-exif:DateTimeOriginal"),
                     QStringLiteral("XMP-exif:DateTimeDigitized"),
                     QStringLiteral("XMP-xmp:CreateDate"),
                     QStringLiteral("XMP-xmp:ModifyDate"),
                     QStringLiteral("QuickTime:CreateDate"),
                     QStringLiteral("QuickTime:ModifyDate")};
    list << track_date_tags(tags);
    list << QStringList{iptc_date,
                        iptc_time,
                        QStringLiteral("System:FileModifyDate"),
                        QStringLiteral("System:FileInodeChangeDate"),
                        QStringLiteral("System:FileCreateDate"),
                        ifd0_original};
    if (values.contains(QStringLiteral("DateTimeOriginalInIFD0")))
        list.removeOne(exif_original);
    return list;
}

exif_tag_map fix_tag_map(const exif_tag_map& tags, const QMap<QString, QString>& values,
                         const QDateTime& new_time, bool alter_timezone, double timezone)
{
    const QString stored_zone = values.value(QStringLiteral("iptc_timezone"));
    const QString new_text = new_time.toString(QLatin1String(exif_datetime_format));
    const QString new_zone = shifted_timezone(stored_zone, timezone);
    const QString zoned_text = new_text + new_zone;
    // Zone-capable tags get the zone unless the user entered none and the file has none.
    const QString zone_capable_text = alter_timezone || !stored_zone.isEmpty() ? zoned_text : new_text;

    // A time taken from the file system is no date of the file's own: the
    // file's date tags (none of which holds a valid date) keep their values.
    const bool time_from_file_system = values.contains(QStringLiteral("rec_from_file_system"));

    exif_tag_map map;
    for (const QString& tag : date_tags_of_file(values, tags)) {
        const bool present = tags.contains(tag);
        const bool file_system_tag = tag.startsWith(QLatin1String("System:"));
        if (present && time_from_file_system && !file_system_tag)
            continue;
        // A blank date holds nothing to shift, and ExifTool shows it without
        // its blanks: the undo could only delete it or write other bytes.
        if (present && is_blank_datetime(tags.value(tag)))
            continue;
        switch (kind_of(tag)) {
        case date_tag_kind::exif:
            if (present)
                map.insert(tag, new_text);
            break;
        case date_tag_kind::quicktime:
            // A zero QuickTime date was never set: it stays unset rather than
            // get a time whose zone the format cannot tell.
            if (present && !is_unset_datetime(tags.value(tag)))
                map.insert(tag, new_text);
            break;
        case date_tag_kind::xmp:
            if (present)
                map.insert(tag, new_xmp_text(tags.value(tag), new_text, alter_timezone, timezone));
            break;
        case date_tag_kind::zone:
            if (present && alter_timezone)
                map.insert(tag, new_zone);
            break;
        case date_tag_kind::zoned:
            if (present)
                map.insert(tag, zone_capable_text);
            else if (alter_timezone && (tag == iptc_date || tag == iptc_time))
                map.insert(tag, zoned_text);
            break;
        }
    }
    return map;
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

bool write_date_tags(const QString& path, const exif_tag_map& tags, QString* reason, orv::write_mode mode)
{
    return orv::exiftool::write_tags(path, without_unsettable_file_dates(tags), reason, mode);
}

orv::write_mode fix_write_mode(const exif_tag_map& file_tags, const exif_tag_map& written)
{
    for (auto it = written.cbegin(); it != written.cend(); ++it) {
        if (!it.value().isEmpty() && !file_tags.contains(it.key()))
            return orv::write_mode::create_missing;
    }
    return orv::write_mode::existing_only;
}
