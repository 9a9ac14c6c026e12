#include "app/timezone_text.h"

#include <QChar>

#include <cmath>

namespace {

QString two_digits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

QString format_timezone(float hours)
{
    const QString sign = hours >= 0.0f ? QStringLiteral("+") : QStringLiteral("-");
    const float whole_hours = std::trunc(hours);
    const float minutes = std::fabs(hours - whole_hours) * 60.0f;
    return QStringLiteral("%1%2:%3")
        .arg(sign,
             two_digits(static_cast<int>(std::fabs(whole_hours))),
             two_digits(static_cast<int>(minutes)));
}

float timezone_hours(const QString& zone)
{
    if (zone.isEmpty())
        return 0.0f;
    const int hours = zone.mid(1, 2).toInt();
    const int minutes = zone.mid(4, 2).toInt();
    const float value = static_cast<float>(minutes) / 60.0f + static_cast<float>(hours);
    return zone.startsWith(QLatin1Char('-')) ? -value : value;
}

QString shifted_timezone(const QString& stored_zone, double change_hours)
{
    const double hours = static_cast<double>(timezone_hours(stored_zone)) + change_hours;
    return format_timezone(static_cast<float>(hours));
}
