#include "app/undo.h"

#include "app/date_tags.h"
#include "app/exif_date_text.h"
#include "app/timezone_text.h"

#include <QDateTime>

namespace {

const QString iptc_time_tag = QStringLiteral("IPTC:TimeCreated");

// Seconds east of UTC of a zone text such as "-03:30" (hours at characters
// 1-2, minutes at 4-5).
int zone_offset_seconds(const QString& zone)
{
    const int seconds = zone.mid(1, 2).toInt() * 3600 + zone.mid(4, 2).toInt() * 60;
    return zone.startsWith(QLatin1Char('-')) ? -seconds : seconds;
}

// The IPTC time holds no date; the undo writes it back as a full date, time
// and zone text so that ExifTool keeps the zone. The date is the recording date.
QString rebuild_iptc_time(const QString& iptc_time, const QMap<QString, QString>& values)
{
    const QDate date(values.value(QStringLiteral("rec_year")).toInt(),
                     values.value(QStringLiteral("rec_month")).toInt(),
                     values.value(QStringLiteral("rec_day")).toInt());

    QString clock_text = iptc_time;
    if (iptc_time.contains(QLatin1Char('+')))
        clock_text = iptc_time.left(iptc_time.lastIndexOf(QLatin1Char('+')));
    else if (iptc_time.contains(QLatin1Char('-')))
        clock_text = iptc_time.left(iptc_time.lastIndexOf(QLatin1Char('-')));
    const QTime time = QTime::fromString(clock_text, QStringLiteral("hh:mm:ss"));

    const QString zone = values.value(QStringLiteral("iptc_timezone"));
    const QDateTime moment = zone.isEmpty()
        ? QDateTime(date, time, Qt::LocalTime)
        : QDateTime(date, time, Qt::OffsetFromUTC, zone_offset_seconds(zone));
    return moment.toString(QLatin1String(exif_datetime_format))
        + format_timezone(static_cast<float>(moment.offsetFromUtc()) / 3600.0f);
}

} // namespace

QList<undo_entry> build_undo_info(const QMap<QString, QString>& values, const exif_tag_map& tags)
{
    QList<undo_entry> entries;
    for (const QString& tag : date_tags_of_file(values)) {
        undo_entry entry;
        entry.tag = tag;
        entry.existed = tags.contains(tag);
        if (entry.existed)
            entry.old_value = tag == iptc_time_tag ? rebuild_iptc_time(tags.value(tag), values)
                                                   : tags.value(tag);
        entries.append(entry);
    }
    return entries;
}

exif_tag_map undo_tag_map(const QList<undo_entry>& entries)
{
    exif_tag_map map;
    for (const undo_entry& entry : entries)
        map.insert(entry.tag, entry.old_value);
    return map;
}
