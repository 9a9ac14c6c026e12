#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <optional>

// The entered offset: calendar steps, then elapsed time.
struct time_offset
{
    int years = 0;
    int months = 0;
    int days = 0;
    qint64 seconds = 0; // hours, minutes and seconds together
};

// A file's recording time: a wall-clock time and the zone it is known in.
// - without a zone: a time of this computer's clock, moved by this computer's
//   daylight-saving rules;
// - in a zone of its own ("+05:30", "Z"): a fixed offset from UTC, moved by
//   exactly the time asked;
// - a UTC instant without a zone (a film's QuickTime dates): shown in this
//   computer's zone, moved by exactly the time asked.
// Every value is built from its date, time and zone alone: nothing depends on
// times built before.
class recording_time
{
public:
    enum class zone_kind { none, own, utc };

    recording_time() = default;
    // Invalid when the computer's clock skips the time (the hour summer time
    // begins); of the two instants of a repeated hour, the earlier one.
    static recording_time without_zone(const QDate& date, const QTime& time);
    static recording_time in_zone(const QDate& date, const QTime& time, int offset_seconds);
    static recording_time utc_instant(const QDate& date, const QTime& time);

    bool is_valid() const { return time.isValid(); }
    zone_kind kind() const { return kind_; }
    bool has_own_zone() const { return kind_ == zone_kind::own; }
    // The zone's offset from UTC in seconds; nothing without a zone of its own.
    std::optional<int> zone_offset() const;

    // The time as the table shows and sorts it: the wall-clock time in the
    // time's own zone (Qt::OffsetFromUTC), otherwise in this computer's zone
    // (Qt::LocalTime). Comparisons order the instants.
    QDateTime shown() const;
    // The instant in UTC.
    QDateTime utc() const;

    // Moved by `offset`: years, months and days keep the wall-clock time of the
    // time's own zone (of UTC for a UTC instant, of this computer's clock
    // without a zone); the seconds then pass as elapsed time.
    recording_time moved_by(const time_offset& offset) const;
    // The same wall-clock time in the zone `offset_seconds`: as shown for a
    // time with or without a zone of its own, in UTC for a UTC instant.
    recording_time with_zone(int offset_seconds) const;

    bool operator==(const recording_time& other) const
    {
        return kind_ == other.kind_ && time == other.time && time.timeSpec() == other.time.timeSpec()
            && time.offsetFromUtc() == other.time.offsetFromUtc();
    }

private:
    recording_time(const QDateTime& time, zone_kind kind)
        : time(time)
        , kind_(kind)
    {
    }

    QDateTime time; // Qt::LocalTime, Qt::OffsetFromUTC or Qt::UTC, by kind_
    zone_kind kind_ = zone_kind::none;
};

// The instant at which this computer's clock shows `time` on `date`, as a
// local QDateTime: of the two instants of an hour that the end of summer time
// repeats, the earlier; invalid when the clock skips the time. Decided by the
// time zone rules alone, never by conversions made before.
QDateTime local_time_at(const QDate& date, const QTime& time);
