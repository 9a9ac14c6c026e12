#include "app/recording_time.h"

#include <algorithm>
#include <vector>

namespace {

constexpr qint64 seconds_per_day = 24 * 3600;

QDate with_calendar_steps(const QDate& date, const time_offset& offset)
{
    return date.addYears(offset.years).addMonths(offset.months).addDays(offset.days);
}

} // namespace

QDateTime local_time_at(const QDate& date, const QTime& time)
{
    const QDateTime wall_as_utc(date, time, Qt::UTC);
    if (!wall_as_utc.isValid())
        return QDateTime();
    const qint64 wall = wall_as_utc.toSecsSinceEpoch();
    // Every offset this wall-clock time can have is in force within a day of it.
    std::vector<int> offsets;
    for (const qint64 probe : {wall - seconds_per_day, wall, wall + seconds_per_day})
        offsets.push_back(QDateTime::fromSecsSinceEpoch(probe, Qt::LocalTime).offsetFromUtc());
    // The larger offset first: it gives the earlier instant.
    std::sort(offsets.begin(), offsets.end(), std::greater<int>());
    offsets.erase(std::unique(offsets.begin(), offsets.end()), offsets.end());
    for (const int offset : offsets) {
        const QDateTime candidate = QDateTime::fromSecsSinceEpoch(wall - offset, Qt::LocalTime);
        if (candidate.date() == date && candidate.time() == QTime(time.hour(), time.minute(), time.second()))
            return candidate.addMSecs(time.msec());
    }
    return QDateTime();
}

recording_time recording_time::without_zone(const QDate& date, const QTime& time)
{
    return recording_time(local_time_at(date, time), zone_kind::none);
}

recording_time recording_time::in_zone(const QDate& date, const QTime& time, int offset_seconds)
{
    return recording_time(QDateTime(date, time, Qt::OffsetFromUTC, offset_seconds), zone_kind::own);
}

recording_time recording_time::utc_instant(const QDate& date, const QTime& time)
{
    return recording_time(QDateTime(date, time, Qt::UTC), zone_kind::utc);
}

std::optional<int> recording_time::zone_offset() const
{
    if (kind_ != zone_kind::own || !time.isValid())
        return std::nullopt;
    return time.offsetFromUtc();
}

QDateTime recording_time::shown() const
{
    if (kind_ != zone_kind::utc || !time.isValid())
        return time;
    return QDateTime::fromMSecsSinceEpoch(time.toMSecsSinceEpoch(), Qt::LocalTime);
}

QDateTime recording_time::utc() const
{
    return time.isValid() ? time.toUTC() : time;
}

recording_time recording_time::moved_by(const time_offset& offset) const
{
    if (!time.isValid())
        return *this;
    const QDate date = with_calendar_steps(time.date(), offset);
    // Built anew from the wall-clock time: a local time whose day moved past a
    // daylight-saving change gets that day's offset, and none in the hour the
    // clock skips.
    const QDateTime stepped = kind_ == zone_kind::none ? local_time_at(date, time.time())
                                                       : QDateTime(date, time.time(), time.timeSpec(), time.offsetFromUtc());
    return recording_time(stepped.isValid() ? stepped.addSecs(offset.seconds) : stepped, kind_);
}

recording_time recording_time::with_zone(int offset_seconds) const
{
    // A UTC instant's zone is UTC itself, whatever zone this computer shows
    // it in: the same file gets the same new time on every computer.
    const QDateTime wall = kind_ == zone_kind::utc ? time : shown();
    if (!wall.isValid())
        return *this;
    return in_zone(wall.date(), wall.time(), offset_seconds);
}
