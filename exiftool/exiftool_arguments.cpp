#include "exiftool/exiftool_arguments.h"

#include "exiftool/exiftool_log.h"

#include <QRegularExpression>

namespace orv::exiftool_arguments {

namespace {

constexpr const char* sig_encode = "std::optional<QByteArray> orv::exiftool_arguments::encode(const QStringList &)";

bool is_perl_space(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Whether ExifTool would read the plain line `bytes` as anything but itself.
bool reader_changes(const QByteArray& bytes)
{
    if (bytes.isEmpty() || bytes.startsWith('#') || is_perl_space(bytes.front()))
        return true;
    if (bytes.contains('\n') || bytes.contains('\r'))
        return true;
    // The reader removes white space before, and one space after, the "=" of
    // "-TAG=VALUE" (also "+=", "-=", "<=").
    static const QRegularExpression assignment(QStringLiteral("^(-[-:A-Za-z0-9_]+#?)[ \\t\\n\\r\\f\\v]*([-+<]?=) ?"));
    const QRegularExpressionMatch match = assignment.match(QString::fromLatin1(bytes));
    return match.hasMatch() && match.capturedLength(0) != match.capturedLength(1) + match.capturedLength(2);
}

QByteArray c_string_line(const QByteArray& bytes)
{
    QByteArray line = QByteArrayLiteral("#[CSTR]");
    for (const char c : bytes) {
        switch (c) {
        case '\\': line += "\\\\"; break;
        case '"': line += "\\\""; break;
        case '\n': line += "\\n"; break;
        case '\r': line += "\\r"; break;
        default: line += c;
        }
    }
    return line + '\n';
}

std::optional<QByteArray> encode_one(const QString& argument)
{
    const QByteArray bytes = argument.toUtf8();
    if (bytes.contains('\0'))
        return std::nullopt;
    if (!reader_changes(bytes))
        return bytes + '\n';
    if (bytes.contains('$') || bytes.contains('@'))
        return std::nullopt;
    return c_string_line(bytes);
}

} // namespace

std::optional<QByteArray> encode(const QStringList& arguments)
{
    QByteArray lines;
    for (const QString& argument : arguments) {
        const std::optional<QByteArray> line = encode_one(argument);
        if (!line) {
            qCWarning(exiftool_log(), "%s: Not sending the command: ExifTool cannot receive the argument '%s' intact.",
                      sig_encode, qUtf8Printable(argument));
            return std::nullopt;
        }
        lines += *line;
    }
    return lines;
}

QString file_argument(const QString& path)
{
    return path.startsWith(QLatin1Char('-')) ? QStringLiteral("./") + path : path;
}

} // namespace orv::exiftool_arguments
