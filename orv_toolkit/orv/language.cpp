#include "orv/language.h"

#include <QLocale>
#include <QSettings>

namespace orv {

QString get_language_suffix(const QString& key)
{
    QSettings settings;
    if (settings.contains(key))
        return settings.value(key).toString();
    if (QLocale::system().language() == QLocale::German)
        return QStringLiteral("de");
    return QStringLiteral("en");
}

} // namespace orv
