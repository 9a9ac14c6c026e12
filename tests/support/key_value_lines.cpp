/*
 * Reads and writes the "KEY=VALUE" lines in which helper programs report.
 */
#include "support/key_value_lines.h"

#include <cstdio>

namespace test_support {

QMap<QString, QString> key_values(const QStringList& lines)
{
    QMap<QString, QString> values;
    for (const QString& line : lines) {
        const int equals = line.indexOf(QLatin1Char('='));
        // Only the first "=" splits, so "A=b=c" gives "b=c"; a repeated key keeps its last value.
        if (equals > 0)
            values.insert(line.left(equals), line.mid(equals + 1));
    }
    return values;
}

void print_key_value(const char* key, const QString& value)
{
    std::printf("%s=%s\n", key, qPrintable(QString(value).replace(QLatin1Char('\n'), QLatin1Char(' '))));
}

} // namespace test_support
