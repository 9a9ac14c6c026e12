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

// The zone an XMP date gets: the time's own zone ("Z" stays "Z" while it is
// UTC), without one the offset of the instant in this computer's zone.
QString xmp_zone(const recording_time& time, const QString& stored_zone)
{
    const std::optional<int> own = time.zone_offset();
    if (!own)
        return zone_text_of_offset(time.shown().offsetFromUtc());
    if (*own == 0 && stored_zone == QLatin1String("Z"))
        return stored_zone;
    return zone_text_of_offset(*own);
}

QString xmp_text(const recording_time& time, const QString& stored)
{
    const QDateTime shown = time.shown();
    const std::optional<recording_time_fields> fields = split_exif_datetime(xmp_datetime_with_seconds(stored));
    if (fields && !fields->has_time)
        return shown.toString(QStringLiteral("yyyy:MM:dd"));
    const date_time_tail tail = tail_of_exif_datetime(stored);
    const QString zone = tail.zone.isEmpty() ? QString() : xmp_zone(time, tail.zone);
    return wall_clock_text(shown) + tail.fraction + zone;
}

} // namespace

date_convention convention_of(const QString& tag)
{
    if (tag.startsWith(QLatin1String("IPTC:")))
        return date_convention::zoned;
    if (tag.startsWith(QLatin1String("System:")))
        return date_convention::instant;
    if (tag.startsWith(QLatin1String("ExifIFD:OffsetTime")))
        return date_convention::zone;
    if (tag.startsWith(QLatin1String("XMP-")))
        return date_convention::xmp;
    if (tag.startsWith(QLatin1String("QuickTime:")) || tag.startsWith(QLatin1String("Track"))
        || tag.startsWith(QLatin1String("PNG:")))
        return date_convention::utc;
    return date_convention::wall_clock;
}

bool has_local_film_dates(const QString& path)
{
    return path.endsWith(QLatin1String(".cr3"), Qt::CaseInsensitive);
}

QString text_in_convention(date_convention convention, const recording_time& time, const QString& stored,
                           bool local_film_dates)
{
    switch (convention) {
    case date_convention::wall_clock:
        return wall_clock_text(time.shown());
    case date_convention::xmp:
        return xmp_text(time, stored);
    case date_convention::zoned: {
        const std::optional<int> zone = time.zone_offset();
        return wall_clock_text(time.shown()) + (zone ? zone_text_of_offset(*zone) : QString());
    }
    case date_convention::instant:
        return instant_text(time.shown());
    case date_convention::utc:
        return local_film_dates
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
    if (convention_of(tag) != date_convention::xmp)
        return true;
    // A year, a month, a day, a time of day with or without seconds and their
    // fraction, then "Z" or a zone of two-digit hours and minutes.
    static const QRegularExpression verbatim(
        QStringLiteral("^\\d{4}(:\\d\\d(:\\d\\d( \\d\\d:\\d\\d(:\\d\\d(\\.\\d+)?)?(Z|[+-]\\d\\d:\\d\\d)?)?)?)?$"));
    return verbatim.match(stored).hasMatch();
}
