#pragma once

#include <QString>

namespace orv {

// The interface language's suffix ("de", "en"): the settings value of key when
// stored, else the system language's when supported, else "en".
QString get_language_suffix(const QString& key);

} // namespace orv
