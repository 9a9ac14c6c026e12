#include "app/undo.h"

#include "app/date_tags.h"
#include "app/exif_date_text.h"
#include "app/timezone_text.h"

#include <QDateTime>

namespace {

// The IPTC times, which hold no date.
bool is_iptc_time(const QString& tag)
{
    return tag == QLatin1String("IPTC:TimeCreated") || tag == QLatin1String("IPTC:DigitalCreationTime");
}

// The zone of this computer at the wall-clock time `time` on `date` (midnight
// when the time does not read, today when the date does not). A wall-clock time
// that a daylight-saving change skips has no zone of its own; it takes the one
// in force at that instant read as UTC, just after the change.
QString local_zone_at(const QDate& date, const QTime& time)
{
    const QDate day = date.isValid() ? date : QDate::currentDate();
    const QTime clock = time.isValid() ? time : QTime(0, 0);
    QDateTime moment(day, clock, Qt::LocalTime);
    if (!moment.isValid())
        moment = QDateTime(day, clock, Qt::UTC).toLocalTime();
    return format_timezone(static_cast<float>(moment.offsetFromUtc()) / 3600.0f);
}

// The IPTC time holds no date; the undo writes it back as date, time and zone
// so that ExifTool keeps the zone. The date is the recording date, the time and
// zone are the stored texts. A time stored without a zone cannot be written
// back without one (ExifTool always adds it): it gets this computer's zone.
QString rebuild_iptc_time(const QString& iptc_time, const QMap<QString, QString>& values)
{
    const QDate date(values.value(QStringLiteral("rec_year")).toInt(),
                     values.value(QStringLiteral("rec_month")).toInt(),
                     values.value(QStringLiteral("rec_day")).toInt());

    // The time's own zone: the file's zone may come from EXIF instead.
    QString zone = trailing_zone(iptc_time);
    const QString clock_text = iptc_time.left(iptc_time.size() - zone.size());
    if (zone.isEmpty())
        zone = local_zone_at(date, QTime::fromString(clock_text, QStringLiteral("hh:mm:ss")));
    const QString date_text = date.isValid() ? date.toString(QStringLiteral("yyyy:MM:dd ")) : QString();
    return date_text + clock_text + zone;
}

} // namespace

QList<undo_entry> build_undo_info(const QMap<QString, QString>& values, const exif_tag_map& tags)
{
    QList<undo_entry> entries;
    for (const QString& tag : date_tags_of_file(values, tags)) {
        undo_entry entry;
        entry.tag = tag;
        entry.existed = tags.contains(tag);
        if (entry.existed)
            entry.old_value = is_iptc_time(tag) ? rebuild_iptc_time(tags.value(tag), values) : tags.value(tag);
        entries.append(entry);
    }
    return entries;
}

QList<undo_entry> undo_entries_for(const QList<undo_entry>& entries, const exif_tag_map& written)
{
    QList<undo_entry> needed;
    for (const undo_entry& entry : entries) {
        if (written.contains(entry.tag))
            needed.append(entry);
    }
    return needed;
}

exif_tag_map undo_tag_map(const QList<undo_entry>& entries)
{
    // "TAG#" makes ExifTool store the value as it stands instead of reading it
    // as a date of its own: the text comes back exactly as it was read
    // ("2020:01:02 03:04:05.123+02:00", "0000:00:00 00:00:00", "2020:01:31 10:00").
    exif_tag_map map;
    for (const undo_entry& entry : entries)
        map.insert(entry.tag + QLatin1Char('#'), entry.old_value);
    return map;
}
