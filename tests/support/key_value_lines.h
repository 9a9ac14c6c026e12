#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

namespace test_support {

// The "KEY=VALUE" lines among `lines` as a map (a desktop entry, a helper's
// report); lines without "=", or with nothing before it, are skipped.
QMap<QString, QString> key_values(const QStringList& lines);

// Prints one such line on standard output (a helper's report); a line break
// in `value` becomes a blank.
void print_key_value(const char* key, const QString& value);

} // namespace test_support
