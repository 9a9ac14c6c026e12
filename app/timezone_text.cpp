/*
 * Converts between zone texts "±HH:MM", hours as floats and offsets in seconds, and moves a stored
 * zone by a change in hours.
 */
#include "app/timezone_text.h"

#include <QChar>
#include <QRegularExpression>

#include <cmath>
#include <cstdlib>

namespace {

QString two_digits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

QString format_timezone(float hours)
{
    // Whole minutes, rounded: 0.3 hours lie just below 0.3 in single precision
    // and still mean 18 minutes. A zone that rounds to no minutes at all is
    // UTC itself and gets a "+".
    const long total_minutes = std::lround(static_cast<double>(hours) * 60.0);
    // -0.001 hours rounds to 0 minutes and so gives "+00:00".
    const QString sign = total_minutes >= 0 ? QStringLiteral("+") : QStringLiteral("-");
    const long magnitude = std::labs(total_minutes);
    return QStringLiteral("%1%2:%3")
        .arg(sign, two_digits(static_cast<int>(magnitude / 60)), two_digits(static_cast<int>(magnitude % 60)));
}

float timezone_hours(const QString& zone)
{
    if (zone.isEmpty())
        return 0.0f;
    // For "-05:30", "05" and "30" give 5.5 hours, then the sign makes it -5.5.
    const int hours = zone.mid(1, 2).toInt();
    const int minutes = zone.mid(4, 2).toInt();
    const float value = static_cast<float>(minutes) / 60.0f + static_cast<float>(hours);
    return zone.startsWith(QLatin1Char('-')) ? -value : value;
}

QString shifted_timezone(const QString& stored_zone, double change_hours)
{
    // Stored "+05:30" with a change of -1 gives 4.5, which is "+04:30".
    const double hours = static_cast<double>(timezone_hours(stored_zone)) + change_hours;
    return format_timezone(static_cast<float>(hours));
}

std::optional<int> zone_offset_seconds(const QString& zone)
{
    if (zone == QLatin1String("Z"))
        return 0;
    static const QRegularExpression zone_text(QStringLiteral("^([+-])(\\d{1,2}):(\\d\\d)$"));
    const QRegularExpressionMatch match = zone_text.match(zone);
    if (!match.hasMatch())
        return std::nullopt;
    // "+1:00" gives (1 * 60 + 0) * 60 = 3600 seconds.
    const int seconds = (match.captured(2).toInt() * 60 + match.captured(3).toInt()) * 60;
    return match.captured(1) == QLatin1String("-") ? -seconds : seconds;
}

QString zone_text_of_offset(int offset_seconds)
{
    // Leftover seconds are dropped: -19800 gives 330 minutes, which is "-05:30".
    const int minutes = std::abs(offset_seconds) / 60;
    return QStringLiteral("%1%2:%3")
        .arg(offset_seconds < 0 ? QStringLiteral("-") : QStringLiteral("+"), two_digits(minutes / 60),
             two_digits(minutes % 60));
}
