/*
 * Picks "de" or "en" from the stored language suffix, and falls back to "en" for anything else.
 */
#include "app/interface_language.h"

#include "orv/language.h"

QString interface_language()
{
    const QString stored = orv::get_language_suffix(QStringLiteral("lang"));
    if (stored == QLatin1String("de") || stored == QLatin1String("en"))
        return stored;
    return QStringLiteral("en");
}
