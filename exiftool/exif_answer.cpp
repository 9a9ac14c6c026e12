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
    exif_tag_map tags;
    const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        const QStringList pieces = line.split(QLatin1Char('='));
        if (pieces.size() < 2)
            continue;
        tags.insert(pieces[0].mid(1).trimmed(), pieces[1].trimmed());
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
