#include "app/date_tags.h"

#include "app/exif_date_text.h"
#include "app/timezone_text.h"

#include "exiftool/exiftool.h"

namespace {

const QString exif_original = QStringLiteral("ExifIFD:DateTimeOriginal");
const QString ifd0_original = QStringLiteral("IFD0:DateTimeOriginal");
const QString iptc_date = QStringLiteral("IPTC:DateCreated");
const QString iptc_time = QStringLiteral("IPTC:TimeCreated");

} // namespace

QStringList date_tags_of_file(const QMap<QString, QString>& values)
{
    QStringList tags{exif_original,
                     QStringLiteral("ExifIFD:CreateDate"),
                     QStringLiteral("IFD0:ModifyDate"),
                     QStringLiteral("XMP-photoshop:DateCreated"),
                     iptc_date,
                     iptc_time,
                     QStringLiteral("System:FileModifyDate"),
                     QStringLiteral("System:FileInodeChangeDate"),
                     QStringLiteral("System:FileCreateDate"),
                     ifd0_original};
    if (values.contains(QStringLiteral("DateTimeOriginalInIFD0")))
        tags.removeOne(exif_original);
    return tags;
}

bool is_exif_or_xmp_date_tag(const QString& tag)
{
    return !tag.startsWith(QLatin1String("IPTC:")) && !tag.startsWith(QLatin1String("System:"));
}

exif_tag_map fix_tag_map(const exif_tag_map& tags, const QMap<QString, QString>& values,
                         const QDateTime& new_time, bool alter_timezone, double timezone)
{
    const QString stored_zone = values.value(QStringLiteral("iptc_timezone"));
    const QString new_text = new_time.toString(QLatin1String(exif_datetime_format));
    const QString zoned_text = new_text + shifted_timezone(stored_zone, timezone);
    // Zone-capable tags get the zone unless the user entered none and the file has none.
    const QString zone_capable_text = alter_timezone || !stored_zone.isEmpty() ? zoned_text : new_text;

    // A time taken from the file system is no date of the file's own: the
    // file's date tags (none of which holds a valid date) keep their values.
    const bool time_from_file_system = values.contains(QStringLiteral("rec_from_file_system"));

    exif_tag_map map;
    for (const QString& tag : date_tags_of_file(values)) {
        const bool present = tags.contains(tag);
        const bool file_system_tag = tag.startsWith(QLatin1String("System:"));
        if (present && time_from_file_system && !file_system_tag)
            continue;
        if (is_exif_or_xmp_date_tag(tag)) {
            if (present)
                map.insert(tag, new_text);
        } else if (present) {
            map.insert(tag, zone_capable_text);
        } else if (alter_timezone && (tag == iptc_date || tag == iptc_time)) {
            map.insert(tag, zoned_text);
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
