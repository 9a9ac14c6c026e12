#pragma once

#include <QList>
#include <QLocale>
#include <QString>

class QWidget;

namespace orv {

// The interface languages the toolkit's programs offer: German and English.
extern const QList<QLocale> supported_languages;

// The interface language's suffix ("de", "en"): the settings value of key as
// stored (unchecked), else the system language's suffix when that language is
// supported, else "en".
QString get_language_suffix(const QString& key);

// The suffix for the locale's language ("en", "fr", "de", "kr"), or an empty
// string for a language without one. Supported or not does not matter here.
QString get_lang_value_for_locale(const QLocale& locale);

// When the stored language differs from suffix_before, asks whether to quit
// now so that the new language takes effect; quits on "Quit now". True when
// the user chose to quit.
bool ask_for_application_restart_if_language_changed(QWidget* parent, const QString& suffix_before);

// Opens a help page in the browser. page_template is a file or resource path
// with "%1" for the language suffix (":/help/index_%1.html"); the English page
// stands in for a missing translation. The page is written to the temporary
// folder as "<application name>_help_<suffix>.html" and opened from there.
void open_help(const QString& page_template);

} // namespace orv
