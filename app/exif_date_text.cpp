/*
 * Parses and rebuilds ExifTool's date-time texts. It splits them into digit groups, spots unset or
 * blank dates, finds the fraction and zone after the seconds, and pads XMP's minute-only times. It
 * also measures how many date and time fields a text gives. The functions keep no state;
 * precision_of_exif_datetime and text_with_precision pair up so that a time can be written back
 * with as many fields as the text it came from.
 */
#include "app/exif_date_text.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace {

// Cuts a trailing "Z", then everything from the first "+" and from the first "-": "14:03:59-05:00"
// gives "14:03:59", and anything after the zone goes with it.
QString without_zone(QString time)
{
    if (time.endsWith(QLatin1Char('Z')))
        time.chop(1);
    for (const QChar sign : {QLatin1Char('+'), QLatin1Char('-')}) {
        // The "-" search runs on the text that the "+" cut has already shortened.
        const int at = time.indexOf(sign);
        if (at >= 0)
            time.truncate(at);
    }
    return time;
}

} // namespace

std::optional<recording_time_fields> split_exif_datetime(const QString& text)
{
    // An empty text gives one empty part whose date has a single field, so it yields nothing.
    const QStringList parts = text.split(QLatin1Char(' '));
    const QStringList date = parts.at(0).split(QLatin1Char(':'));
    if (date.size() < 3)
        return std::nullopt;

    recording_time_fields fields;
    fields.year = date.at(0);
    fields.month = date.at(1);
    fields.day = date.at(2);
    // A date alone is a valid result with has_time left false.
    if (parts.size() < 2)
        return fields;

    const QStringList time = without_zone(parts.at(1)).split(QLatin1Char(':'));
    // A time of hours and minutes only rejects the whole text, date included.
    if (time.size() < 3)
        return std::nullopt;
    fields.has_time = true;
    fields.hour = time.at(0);
    fields.minute = time.at(1);
    // Fractions of a second ("05.123") are cut; the whole seconds stay.
    fields.second = time.at(2).section(QLatin1Char('.'), 0, 0);
    return fields;
}

bool is_unset_datetime(const QString& text)
{
    // all_of over an empty range is true, so the empty text counts as unset.
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) {
        return c == QLatin1Char('0') || c == QLatin1Char(':') || c.isSpace();
    });
}

bool is_blank_datetime(const QString& text)
{
    // Unlike is_unset_datetime, zeros are digits here: "0000:00:00" is unset but not blank.
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c == QLatin1Char(':') || c.isSpace(); });
}

QString trailing_zone(const QString& text)
{
    // "+" wins wherever it stands; only without one does the last "-" start the zone, as in
    // "10:00:00-05:00".
    int at = text.lastIndexOf(QLatin1Char('+'));
    if (at < 0)
        at = text.lastIndexOf(QLatin1Char('-'));
    return at < 0 ? QString() : text.mid(at);
}

QString xmp_datetime_with_seconds(const QString& text)
{
    // "2016:04:04 04:04+02:00": hours and minutes, then a zone or nothing.
    static const QRegularExpression minutes_only(QStringLiteral("^(\\S+ \\d+:\\d+)(Z|[+-].*)?$"));
    const QRegularExpressionMatch match = minutes_only.match(text);
    // captured(2) is empty when no zone follows, so "2016:04:04 04:04" becomes "2016:04:04
    // 04:04:00".
    return match.hasMatch() ? match.captured(1) + QStringLiteral(":00") + match.captured(2) : text;
}

date_time_tail tail_of_exif_datetime(const QString& text)
{
    date_time_tail tail;
    // Blanks around a stored text are the tag's own bytes, not part of its date.
    QString time = text.trimmed().section(QLatin1Char(' '), 1, 1);
    if (time.endsWith(QLatin1Char('Z'))) {
        tail.zone = QStringLiteral("Z");
        time.chop(1);
    } else {
        tail.zone = trailing_zone(time);
        // "10:00:05.25+03:00" gives the zone "+03:00", leaving "10:00:05.25", whose fraction is
        // ".25".
        time.chop(tail.zone.size());
    }
    const int dot = time.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        tail.fraction = time.mid(dot);
    return tail;
}

date_time_precision precision_of_exif_datetime(const QString& text)
{
    // "2024", "2024:06", "2024:06:01", then " 10:00" or " 10:00:05" before
    // a fraction and a zone.
    static const QRegularExpression form(
        QStringLiteral("^\\d{4}(:\\d\\d)?(:\\d\\d)?( \\d\\d:\\d\\d(:\\d\\d)?)?([.,]\\d+)?(Z|[+-]\\d{1,2}:\\d\\d)?$"));
    const QRegularExpressionMatch match = form.match(text);
    date_time_precision precision;
    // The defaults are three and three, so an unmatched text counts as a full date and time.
    if (!match.hasMatch())
        return precision;
    // "2024:06" fills group 1 only: two date fields and no time. "2024:06:01 10:00" gives three
    // date fields and two time fields.
    precision.date_fields = 1 + (match.capturedLength(1) > 0 ? 1 : 0) + (match.capturedLength(2) > 0 ? 1 : 0);
    precision.time_fields = match.capturedLength(3) == 0 ? 0 : match.capturedLength(4) > 0 ? 3 : 2;
    return precision;
}

QString text_with_precision(const QDateTime& time, const date_time_precision& precision)
{
    static const char* const date_forms[] = {"yyyy", "yyyy:MM", "yyyy:MM:dd"};
    QString text = time.toString(QLatin1String(date_forms[std::clamp(precision.date_fields, 1, 3) - 1]));
    // A time is appended only after a full date, so "yyyy:MM" never takes one, whatever
    // time_fields says.
    if (precision.date_fields == 3 && precision.time_fields > 0)
        text += time.toString(QLatin1String(precision.time_fields == 2 ? " hh:mm" : " hh:mm:ss"));
    return text;
}
