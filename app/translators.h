#pragma once

#include <QString>

// Creates, loads and installs the program's three translators for the
// language suffix ("de", "en"), in this order: Qt's own texts ("qt_<suffix>"
// from Qt's translations folder), the application's
// (":/translations/<suffix>") and the toolkit's
// (":/translations/toolkit_<suffix>"). Qt consults the translator installed
// last first, so a text is looked up in the toolkit's, then the
// application's, then Qt's translation. Each translator is installed whether
// its file loaded or not; one without a file translates nothing. The
// translators live until the process ends.
void install_translators(const QString& suffix);
