#include "support/key_value_lines.h"

namespace test_support {

QMap<QString, QString> key_values(const QStringList& lines)
{
    QMap<QString, QString> values;
    for (const QString& line : lines) {
        const int equals = line.indexOf(QLatin1Char('='));
        if (equals > 0)
            values.insert(line.left(equals), line.mid(equals + 1));
    }
    return values;
}

} // namespace test_support
