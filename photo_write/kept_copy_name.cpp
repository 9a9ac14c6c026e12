/*
 * Builds and reads the names a kept copy of a photo's new version goes by. of() appends the fixed
 * suffix, a dash and the fingerprint to the photo's path, and alternative() adds a dash and 8 hex
 * digits from the system's random generator. longest() gives the name whose length no kept copy
 * exceeds, and parse() takes a file name apart again.
 */
#include "photo_write/kept_copy_name.h"

#include "photo_write/new_version_fingerprint.h"

#include <QRandomGenerator>
#include <QRegularExpression>

namespace orv {

namespace {

const QLatin1String kept_suffix(".datewell-new");
constexpr int random_digits = 8;

} // namespace

QString kept_copy_name::of(const QString& photo, const QByteArray& fingerprint)
{
    return photo + kept_suffix + QLatin1Char('-') + QLatin1String(fingerprint);
}

QString kept_copy_name::alternative(const QString& photo, const QByteArray& fingerprint)
{
    const quint32 random = QRandomGenerator::system()->generate();
    // A width of 8 in base 16 with '0' fill gives exactly 8 lowercase digits for any quint32, so
    // 0x1a2b becomes "00001a2b", which parse accepts.
    return of(photo, fingerprint) + QLatin1Char('-')
           + QStringLiteral("%1").arg(random, random_digits, 16, QLatin1Char('0'));
}

QString kept_copy_name::longest(const QString& photo)
{
    // Every fingerprint has new_version_fingerprint::digits digits and every random part
    // random_digits, so zeros of those counts give the greatest length a kept name reaches.
    return of(photo, QByteArray(new_version_fingerprint::digits, '0')) + QLatin1Char('-')
           + QString(random_digits, QLatin1Char('0'));
}

QString kept_copy_name::longest_suffix_shown()
{
    return kept_suffix + QStringLiteral("-<fingerprint>-<number>");
}

std::optional<kept_copy_name::parts> kept_copy_name::parse(const QString& file_name)
{
    // A photo's name may hold any character, a line break too.
    static const QRegularExpression pattern(
        QStringLiteral("\\A(.+)\\.datewell-new(?:-([0-9a-f]{%1})(?:-[0-9a-f]{%2})?)?\\z")
            .arg(new_version_fingerprint::digits)
            .arg(random_digits),
        QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = pattern.match(file_name);
    if (!match.hasMatch())
        return std::nullopt;
    // captured(2) is empty when the name has no fingerprint, so an earlier Datewell's name parses
    // with an empty fingerprint.
    return parts{match.captured(1), match.captured(2).toLatin1()};
}

} // namespace orv
