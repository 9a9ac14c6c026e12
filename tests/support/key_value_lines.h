#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

namespace test_support {

// The "KEY=VALUE" lines among `lines` as a map (a desktop entry, a helper's
// report); lines without "=", or with nothing before it, are skipped.
QMap<QString, QString> key_values(const QStringList& lines);

} // namespace test_support
