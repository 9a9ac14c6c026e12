#include "app/date_tag_convention.h"

#include "app/exif_date_text.h"
#include "app/timezone_text.h"

#include <QRegularExpression>

namespace {

QString wall_clock_text(const QDateTime& time)
{
    return time.toString(QLatin1String(exif_datetime_format));
}

// The wall-clock time with its offset from UTC ("2019:07:05 14:03:59+02:00").
QString instant_text(const QDateTime& time)
{
    return wall_clock_text(time) + zone_text_of_offset(time.offsetFromUtc());
}

// The instant a stored date-time text with a zone of its own stands for
// ("2024:05:10 09:15:30+05:00", "2016:01:01 10:00Z"), in that zone; invalid
// for any other text.
QDateTime instant_of_zoned_text(const QString& stored)
{
    const std::optional<int> zone = zone_offset_seconds(tail_of_exif_datetime(stored).zone);
    const std::optional<recording_time_fields> fields = split_exif_datetime(xmp_datetime_with_seconds(stored));
    if (!zone || !fields || !fields->has_time)
        return QDateTime();
    return QDateTime(QDate(fields->year.toInt(), fields->month.toInt(), fields->day.toInt()),
                     QTime(fields->hour.toInt(), fields->minute.toInt(), fields->second.toInt()), Qt::OffsetFromUTC,
                     *zone);
}

// The wall-clock time of a recording time, as a UTC date-time with the same
// fields (no daylight-saving change comes between two of them): a film's
// UTC instant in UTC, every other time in its own zone or this computer's.
QDateTime wall_clock_of(const recording_time& time)
{
    const QDateTime shown = time.kind() == recording_time::zone_kind::utc ? time.utc() : time.shown();
    return QDateTime(shown.date(), shown.time(), Qt::UTC);
}

// The new time of a tag that holds a time with a zone of its own: its own
// time moved by exactly as much as the recording time moves, in its own zone.
// On a zone change, its own wall-clock time moved as the recording time's
// moves (by the time entered), in the file's new zone: each such date keeps
// its distance to the recording time and takes the new zone with it.
// Invalid when the stored text holds no time with a zone.
QDateTime own_time_moved(const fix_times& times, const QString& stored)
{
    const QDateTime own = instant_of_zoned_text(stored);
    const std::optional<int> new_zone = times.moved.zone_offset();
    if (times.zone_change && new_zone) {
        const QDateTime from = wall_clock_of(times.recorded);
        const QDateTime to = wall_clock_of(times.moved);
        if (!own.isValid() || !from.isValid() || !to.isValid())
            return QDateTime();
        const QDateTime wall_clock =
            QDateTime(own.date(), own.time(), Qt::UTC).addMSecs(from.msecsTo(to));
        return QDateTime(wall_clock.date(), wall_clock.time(), Qt::OffsetFromUTC, *new_zone);
    }
    const QDateTime from = times.recorded.utc();
    const QDateTime to = times.moved.utc();
    if (!own.isValid() || !from.isValid() || !to.isValid())
        return QDateTime();
    return own.addMSecs(from.msecsTo(to)).toOffsetFromUtc(own.offsetFromUtc());
}

// The zone text an XMP-like date gets for `time`: "Z" stays "Z" while the
// zone is UTC.
QString zone_text_for(const QDateTime& time, const QString& stored_zone)
{
    if (time.offsetFromUtc() == 0 && stored_zone == QLatin1String("Z"))
        return stored_zone;
    return zone_text_of_offset(time.offsetFromUtc());
}

// An XMP-like date: as precise as the stored text (a year, a month, a date,
// minutes, seconds with their fraction), with a zone only when it had one.
QString own_zone_text(const fix_times& times, const QString& stored)
{
    const date_time_tail tail = tail_of_exif_datetime(stored);
    const date_time_precision precision = precision_of_exif_datetime(stored);
    if (tail.zone.isEmpty())
        return text_with_precision(times.moved.shown(), precision);
    QDateTime time = own_time_moved(times, stored);
    if (!time.isValid()) {
        // The new time in its own zone, or without one in this computer's.
        time = times.moved.shown();
        const std::optional<int> zone = times.moved.zone_offset();
        if (zone)
            time = time.toOffsetFromUtc(*zone);
        else
            time = time.toOffsetFromUtc(time.offsetFromUtc());
    }
    return text_with_precision(time, precision) + tail.fraction + zone_text_for(time, tail.zone);
}

// IPTC's date and time, both halves as one text: the time keeps its own zone;
// without one it gets the new time's zone, if that has one.
QString zoned_text(const fix_times& times, const QString& stored)
{
    const QDateTime own = own_time_moved(times, stored);
    if (own.isValid())
        return instant_text(own);
    const std::optional<int> zone = times.moved.zone_offset();
    return wall_clock_text(times.moved.shown()) + (zone ? zone_text_of_offset(*zone) : QString());
}

} // namespace

bool has_local_film_dates(const QString& path)
{
    return path.endsWith(QLatin1String(".cr3"), Qt::CaseInsensitive);
}

QString text_in_convention(date_convention convention, const fix_times& times, const QString& stored)
{
    const recording_time& time = times.moved;
    switch (convention) {
    case date_convention::wall_clock:
        return wall_clock_text(time.shown());
    case date_convention::own_zone:
        return own_zone_text(times, stored);
    case date_convention::zoned:
        return zoned_text(times, stored);
    case date_convention::instant:
        return instant_text(time.shown());
    case date_convention::utc:
        return times.local_film_dates
            ? wall_clock_text(QDateTime::fromMSecsSinceEpoch(time.utc().toMSecsSinceEpoch(), Qt::LocalTime))
            : wall_clock_text(time.utc());
    case date_convention::zone: {
        const std::optional<int> zone = time.zone_offset();
        return zone ? zone_text_of_offset(*zone) : QString();
    }
    }
    return QString();
}

bool exiftool_writes_back(const QString& tag, const QString& stored)
{
    const date_tag_row* row = date_tag_row_of(tag);
    if (!row || row->convention != date_convention::own_zone)
        return true;
    // A year, a month, a day, a time of day with or without seconds and their
    // fraction, then "Z" or a zone of two-digit hours and minutes.
    static const QRegularExpression verbatim(
        QStringLiteral("^\\d{4}(:\\d\\d(:\\d\\d( \\d\\d:\\d\\d(:\\d\\d(\\.\\d+)?)?(Z|[+-]\\d\\d:\\d\\d)?)?)?)?$"));
    return verbatim.match(stored).hasMatch();
}
