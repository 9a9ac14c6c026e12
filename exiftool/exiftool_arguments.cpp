#include "exiftool/exiftool_arguments.h"

#include "exiftool/exiftool_log.h"

#include <QRegularExpression>

namespace orv::exiftool_arguments {

namespace {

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
                      Q_FUNC_INFO, qUtf8Printable(argument));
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

// "-ec" prints each value with C-style escapes instead of cutting the blanks
// at its end (ExifTool's plain output does, and an XMP toolkit name ending in
// blanks would come back without them) and turning control characters into
// dots: parse_tags() reads the value exactly as the file holds it.
// With group names, "-a" keeps tags that share a name in different groups
// (IPTC:DateCreated beside XMP-photoshop:DateCreated, ExifIFD: beside
// IFD0:DateTimeOriginal). Without it ExifTool reports only one of them, and
// a fix or undo built from the map would miss or delete the others.
std::optional<QByteArray> read_command(const QString& path, bool group1)
{
    QStringList arguments{QStringLiteral("-ec")};
    if (group1)
        arguments << QStringLiteral("-a") << QStringLiteral("-G1");
    arguments << file_argument(path);
    return encode(arguments);
}

std::optional<QByteArray> specific_read_command(const QString& path, const QStringList& names)
{
    QStringList arguments{QStringLiteral("-ec")};
    for (const QString& name : names)
        arguments << QLatin1Char('-') + name;
    arguments << file_argument(path);
    return encode(arguments);
}

std::optional<QByteArray> write_command(const QString& path, bool new_version, const exif_tag_map& tags,
                                        write_mode mode)
{
    QStringList arguments{file_argument(path)};
    if (!new_version)
        arguments << QStringLiteral("-overwrite_original_in_place");
    arguments << QStringLiteral("-m");
    if (mode == write_mode::existing_only)
        arguments << QStringLiteral("-wm") << QStringLiteral("w");
    else if (mode == write_mode::into_existing_groups)
        arguments << QStringLiteral("-wm") << QStringLiteral("wc");
    for (auto it = tags.cbegin(); it != tags.cend(); ++it)
        arguments << QLatin1Char('-') + it.key() + QLatin1Char('=') + it.value();
    std::optional<QByteArray> command = encode(arguments);
    if (command)
        command->prepend('\n');
    return command;
}

std::optional<QByteArray> output_arguments(const QString& new_version)
{
    return encode({QStringLiteral("-o"), file_argument(new_version)});
}

bool is_file_system_tag(const QString& tag)
{
    if (tag.startsWith(QLatin1String("System:")))
        return true;
    static const QStringList bare{QStringLiteral("FileModifyDate"), QStringLiteral("FileAccessDate"),
                                  QStringLiteral("FileCreateDate"), QStringLiteral("FilePermissions")};
    QString name = tag;
    if (name.endsWith(QLatin1Char('#')))
        name.chop(1);
    return bare.contains(name);
}

} // namespace orv::exiftool_arguments
