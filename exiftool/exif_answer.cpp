#include "exiftool/exif_answer.h"

#include <algorithm>

#include <QRegularExpression>
#include <QStringList>

namespace orv::exif_answer {

QString text(const QByteArray& data)
{
    return QString::fromUtf8(data.constData(), int(qstrnlen(data.constData(), uint(data.size()))));
}

namespace {

int hex_digit(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// A value as ExifTool's C-style escapes ("-ec") print it, unescaped: "\n",
// "\r", "\t", "\\" and "\xHH". A zero byte is left out, as ExifTool's
// plain output leaves it out: no argument can carry one back.
QString unescaped(QStringView value)
{
    QString plain;
    plain.reserve(value.size());
    for (int i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c != QLatin1Char('\\') || i + 1 == value.size()) {
            plain += c;
            continue;
        }
        const QChar next = value.at(++i);
        switch (next.unicode()) {
        case 'n': plain += QLatin1Char('\n'); break;
        case 'r': plain += QLatin1Char('\r'); break;
        case 't': plain += QLatin1Char('\t'); break;
        case 'x': {
            const int high = i + 2 < value.size() ? hex_digit(value.at(i + 1)) : -1;
            const int low = high >= 0 ? hex_digit(value.at(i + 2)) : -1;
            if (low < 0) {
                plain += QLatin1Char('\\');
                plain += next;
                break;
            }
            i += 2;
            if (const int code = high * 16 + low; code != 0)
                plain += QChar(code);
            break;
        }
        default: plain += next; // "\\"
        }
    }
    return plain;
}

} // namespace

exif_tag_map parse_tags(const QString& text)
{
    // Views into the text, so a big answer is not copied line by line.
    exif_tag_map tags;
    const QStringView all(text);
    for (int start = 0; start < all.size();) {
        int end = all.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = all.size();
        QStringView line = all.mid(start, end - start);
        start = end + 1;
        // A line ending in "\r\n" is framing; a carriage return of the value
        // itself comes escaped.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const int equals = line.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        // Everything after the name's "=" is the value, blanks and further
        // "=" included: it is written back exactly as it was read.
        const QStringView value = line.mid(equals + 1);
        tags.insert(line.left(equals).mid(1).trimmed().toString(),
                    value.contains(QLatin1Char('\\')) ? unescaped(value) : value.toString());
    }
    return tags;
}

bool reports_failed_write(const QString& text)
{
    return text.contains(QLatin1String("files weren't updated due to errors"))
           || text.contains(QLatin1String("files weren't created due to errors"));
}

bool reports_unchanged_file(const QString& text)
{
    // One summary line per outcome, each with its count of files. Written
    // to a new file, an unchanged one is "copied".
    static const QRegularExpression count_line(
        QStringLiteral("^\\s*(\\d+) image files (updated|created|unchanged|copied)\\s*$"),
        QRegularExpression::MultilineOption);
    bool counted = false;
    int written = 0;
    for (auto it = count_line.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch line = it.next();
        counted = true;
        const QString outcome = line.captured(2);
        if (outcome != QLatin1String("unchanged") && outcome != QLatin1String("copied"))
            written += line.captured(1).toInt();
    }
    return counted && written == 0;
}

namespace {

// ExifTool names a tag in its warnings with or without a group in front
// ("... in ExifIFD:DateTimeOriginal (PrintConvInv)", "Sorry, XMP:X is not
// writable", "Tag 'X' is not defined"), so the bare name is looked for as a
// word of its own.
bool names_tag(const QString& message, const QString& bare_name)
{
    const QRegularExpression word(QStringLiteral("(?<![A-Za-z0-9_-])%1(?![A-Za-z0-9_-])")
                                      .arg(QRegularExpression::escape(bare_name)),
                                  QRegularExpression::CaseInsensitiveOption);
    return word.match(message).hasMatch();
}

// ExifTool's words for a part of the write it left undone, whatever tag it
// concerns ("Can't yet write SD9 or SD10 X3F images", "Can't write XMP to
// PostScript-format Illustrator files", "Can't delete IFD0 from TIFF").
bool says_not_written(const QString& message)
{
    static const QRegularExpression cannot(QStringLiteral("^Can't (yet )?(write|create|delete|change)\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    return cannot.match(message).hasMatch();
}

bool is_informational(const QString& message)
{
    return message.startsWith(QLatin1String("[minor]"), Qt::CaseInsensitive)
           || message.contains(QLatin1String("(written anyway)"));
}

const QLatin1String warning_prefix("Warning:");
const QLatin1String error_prefix("Error");

// The bare names of the tags sent ("DateTimeOriginal" for
// "ExifIFD:DateTimeOriginal").
QStringList bare_names(const exif_tag_map& tags)
{
    QStringList names;
    for (auto it = tags.cbegin(); it != tags.cend(); ++it) {
        QString bare = it.key().mid(it.key().lastIndexOf(QLatin1Char(':')) + 1).trimmed();
        // "TAG#" (the value unconverted): ExifTool names the tag without the "#".
        if (bare.endsWith(QLatin1Char('#')))
            bare.chop(1);
        if (!bare.isEmpty())
            names << bare;
    }
    return names;
}

// One line of ExifTool's standard-error output for a write, sorted.
enum class line_kind { other, problem, warning };

line_kind kind_of(const QString& line, const QStringList& names, const QString& file)
{
    if (line.startsWith(error_prefix))
        return line_kind::problem;
    if (!line.startsWith(warning_prefix))
        return line_kind::other;
    const QString message = message_of(line, file);
    if (is_informational(message))
        return line_kind::warning;
    const bool names_a_tag_sent =
        std::any_of(names.cbegin(), names.cend(), [&](const QString& name) { return names_tag(message, name); });
    return names_a_tag_sent || says_not_written(message) ? line_kind::problem : line_kind::warning;
}

QStringList lines_of(const QString& error_text)
{
    QStringList lines;
    for (const QString& raw : error_text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        lines << raw.trimmed();
    return lines;
}

} // namespace

QString message_of(const QString& line, const QString& file)
{
    QString message = line;
    for (const QLatin1String prefix : {warning_prefix, QLatin1String("Error:")}) {
        if (message.startsWith(prefix)) {
            message = message.mid(prefix.size());
            break;
        }
    }
    const QString about_file = QStringLiteral(" - ") + file;
    if (!file.isEmpty() && message.endsWith(about_file))
        message.chop(about_file.size());
    return message.trimmed();
}

QStringList write_problems(const QString& error_text, const exif_tag_map& tags, const QString& file)
{
    const QStringList names = bare_names(tags);
    QStringList problems;
    for (const QString& line : lines_of(error_text)) {
        if (kind_of(line, names, file) == line_kind::problem)
            problems << line;
    }
    return problems;
}

bool counts_as_written(const QString& text, const QString& error_text, const exif_tag_map& tags, const QString& file)
{
    return !reports_failed_write(text) && !reports_unchanged_file(text)
           && write_problems(error_text, tags, file).isEmpty();
}

QStringList write_warnings(const QString& error_text, const exif_tag_map& tags, const QString& file)
{
    const QStringList names = bare_names(tags);
    QStringList warnings;
    for (const QString& line : lines_of(error_text)) {
        if (kind_of(line, names, file) == line_kind::warning)
            warnings << message_of(line, file);
    }
    return warnings;
}

} // namespace orv::exif_answer
