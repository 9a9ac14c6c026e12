#include "exiftool/exif_answer.h"

#include <algorithm>

#include <QRegularExpression>
#include <QStringList>

namespace orv::exif_answer {

QString text(const QByteArray& data)
{
    return QString::fromUtf8(data.constData(), int(qstrnlen(data.constData(), uint(data.size()))));
}

exif_tag_map parse_tags(const QString& text)
{
    // Views into the text, so a big answer is not copied line by line.
    exif_tag_map tags;
    const QStringView all(text);
    for (int start = 0; start < all.size();) {
        int end = all.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = all.size();
        const QStringView line = all.mid(start, end - start);
        start = end + 1;
        const int first = line.indexOf(QLatin1Char('='));
        if (first < 0)
            continue;
        const int second = line.indexOf(QLatin1Char('='), first + 1);
        const QStringView value = second < 0 ? line.mid(first + 1) : line.mid(first + 1, second - first - 1);
        tags.insert(line.left(first).mid(1).trimmed().toString(), value.trimmed().toString());
    }
    return tags;
}

bool reports_failed_write(const QString& text)
{
    return text.contains(QLatin1String("files weren't updated due to errors"));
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

bool is_informational(const QString& message)
{
    return message.startsWith(QLatin1String("[minor]"), Qt::CaseInsensitive)
           || message.contains(QLatin1String("(written anyway)"));
}

} // namespace

QString replaced_instead_of_overwritten(const QString& error_text)
{
    const QStringList lines = error_text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        if (line.contains(QLatin1String("Couldn't overwrite in place")))
            return line.trimmed();
    }
    return {};
}

QStringList write_problems(const QString& error_text, const exif_tag_map& tags)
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

    QStringList problems;
    const QStringList lines = error_text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1String("Error"))) {
            problems << line;
            continue;
        }
        const QLatin1String warning("Warning:");
        if (!line.startsWith(warning))
            continue;
        const QString message = line.mid(warning.size()).trimmed();
        if (is_informational(message))
            continue;
        if (std::any_of(names.cbegin(), names.cend(), [&](const QString& name) { return names_tag(message, name); }))
            problems << line;
    }
    return problems;
}

} // namespace orv::exif_answer
