/*
 * Holds the table of language suffixes behind the language lookups and chooses a suffix from the
 * stored setting or the system locale.
 */
#include "orv/language.h"

#include <QMap>
#include <QSettings>

namespace orv {

const QList<QLocale> supported_languages = {QLocale(QLocale::German), QLocale(QLocale::English)};

namespace {

// Four languages have suffixes but only two are supported, so a French or Korean system falls back
// to "en" in get_language_suffix.
const QMap<QLocale::Language, QString> language_suffixes = {
    {QLocale::English, QStringLiteral("en")},
    {QLocale::French, QStringLiteral("fr")},
    {QLocale::German, QStringLiteral("de")},
    {QLocale::Korean, QStringLiteral("kr")},
};

} // namespace

QString get_lang_value_for_locale(const QLocale& locale)
{
    return language_suffixes.value(locale.language());
}

QString get_language_suffix(const QString& key)
{
    // A default QSettings uses the application's organisation and name, so the key is read per
    // application.
    const QString stored = QSettings().value(key).toString();
    if (!stored.isEmpty())
        return stored;

    const QLocale::Language system_language = QLocale::system().language();
    // QLocale(language) gets the language's default territory, the same way the
    // supported_languages entries were built, so contains() matches on the language.
    if (language_suffixes.contains(system_language) && supported_languages.contains(QLocale(system_language)))
        return language_suffixes.value(system_language);
    return language_suffixes.value(QLocale::English);
}

} // namespace orv
