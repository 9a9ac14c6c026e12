// Writes Datewell's desktop entry from its template: "@MIME_TYPES@" becomes
// the photo and video types of the extensions that the open-file dialog
// offers, so a file manager offers Datewell for the files it can change.
//
//   write_desktop_entry TEMPLATE OUTPUT

#include "exiftool/exiftool_data.h"

#include <QFile>
#include <QMimeDatabase>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <cstdio>

namespace {

// Photos and videos only: ExifTool also writes documents (PDF, PostScript,
// Illustrator drawings, and EPS, which the media database files among the
// images), colour profiles and sound files, which nobody opens to change when
// they were recorded.
bool is_picture_or_video(const QMimeType& type)
{
    const QString name = type.name();
    return (name.startsWith(QLatin1String("image/")) || name.startsWith(QLatin1String("video/")))
        && name != QLatin1String("image/x-eps");
}

// The photo and video types a file manager knows for files named
// `*.extension`. Where the extension also belongs to some other kind of file
// (*.jpx: JPEG 2000 pictures and JBuilder projects), only the picture's or
// video's types.
QStringList media_types_of(const QMimeDatabase& database, const QString& extension)
{
    QStringList types;
    for (const QMimeType& type : database.mimeTypesForFileName(QStringLiteral("file.") + extension)) {
        if (is_picture_or_video(type))
            types << type.name();
    }
    return types;
}

QString media_types_of_writable_files()
{
    const QMimeDatabase database;
    QSet<QString> types;
    for (const auto& extension : orv::exiftool_data::writable_file_extensions) {
        for (const QString& type : media_types_of(database, QString::fromUtf8(extension.data(), int(extension.size()))))
            types.insert(type);
    }
    QStringList sorted(types.cbegin(), types.cend());
    std::sort(sorted.begin(), sorted.end());
    return sorted.join(QLatin1Char(';')) + QLatin1Char(';');
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: write_desktop_entry TEMPLATE OUTPUT\n");
        return 2;
    }
    QFile source(QString::fromLocal8Bit(argv[1]));
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "write_desktop_entry: cannot read %s\n", argv[1]);
        return 1;
    }
    QString entry = QString::fromUtf8(source.readAll());
    entry.replace(QStringLiteral("@MIME_TYPES@"), media_types_of_writable_files());

    QFile target(QString::fromLocal8Bit(argv[2]));
    if (!target.open(QIODevice::WriteOnly | QIODevice::Truncate) || target.write(entry.toUtf8()) < 0) {
        std::fprintf(stderr, "write_desktop_entry: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
