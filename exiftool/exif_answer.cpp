#include "exiftool/exif_answer.h"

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

} // namespace orv::exif_answer
