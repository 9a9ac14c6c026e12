/*
 * Parses an ExifTool date text with one regular expression and turns it into seconds and
 * nanoseconds since the epoch.
 */
#include "photo_write/exif_file_time.h"

#include <QDateTime>
#include <QRegularExpression>

namespace orv {

std::optional<struct timespec> file_time_from_exif(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral(
        "^(\\d{4}):(\\d\\d):(\\d\\d) (\\d\\d):(\\d\\d):(\\d\\d)(?:\\.(\\d{1,9}))?(?:(Z)|([-+])(\\d\\d):?(\\d\\d))?$"));
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    const auto number = [&](int group) { return match.captured(group).toInt(); };
    const QDate date(number(1), number(2), number(3));
    const QTime time(number(4), number(5), number(6));
    // QDate and QTime refuse out-of-range fields that the pattern lets through, such as month 13
    // or minute 61.
    if (!date.isValid() || !time.isValid())
        return std::nullopt;

    QDateTime instant;
    if (!match.captured(8).isEmpty()) {
        instant = QDateTime(date, time, Qt::UTC);
    } else if (!match.captured(9).isEmpty()) {
        // Groups 10 and 11 are hours and minutes, so "-05:30" gives (5*3600 + 30*60) * -1 = -19800
        // seconds.
        const int offset = (number(10) * 3600 + number(11) * 60) * (match.captured(9) == QLatin1String("-") ? -1 : 1);
        instant = QDateTime(date, time, Qt::OffsetFromUTC, offset);
    } else {
        instant = QDateTime(date, time, Qt::LocalTime);
    }
    if (!instant.isValid())
        return std::nullopt;

    struct timespec result = {};
    result.tv_sec = time_t(instant.toSecsSinceEpoch());
    const QString fraction = match.captured(7);
    // The fraction is padded to nine digits, so "5" reads as 500000000 ns and "123" as 123000000
    // ns.
    result.tv_nsec = fraction.isEmpty() ? 0 : (fraction + QString(9 - fraction.size(), QLatin1Char('0'))).toLong();
    return result;
}

} // namespace orv
