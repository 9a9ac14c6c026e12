#pragma once

// The benchmark's photos: one JPEG with EXIF, IPTC and XMP dates made with Qt
// and the exiftool command line, copied as often as asked into a folder.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

#include <unistd.h>

namespace bench {

// The recording time of every benchmark photo, and its zone in IPTC.
constexpr char photo_time[] = "2019:07:05 14:03:59";
constexpr char photo_zone[] = "+02:00";

// A 1024x768 JPEG with structure and noise (so it compresses like a photo)
// and the date tags that Datewell fixes. True on success.
inline bool make_template_photo(const QString& path)
{
    QImage image(1024, 768, QImage::Format_RGB32);
    QRandomGenerator random(12);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int noise = int(random.bounded(48));
            line[x] = qRgb((x / 4 + noise) & 0xff, (y / 3 + noise) & 0xff, ((x + y) / 8 + noise) & 0xff);
        }
    }
    if (!image.save(path, "JPEG", 90))
        return false;

    const QString time = QString::fromLatin1(photo_time);
    const QString date = time.left(10);
    const QString clock = time.mid(11) + QLatin1String(photo_zone);
    QProcess exiftool;
    exiftool.start(QStringLiteral("exiftool"),
                   {QStringLiteral("-q"), QStringLiteral("-overwrite_original"),
                    QStringLiteral("-ExifIFD:DateTimeOriginal=") + time, QStringLiteral("-ExifIFD:CreateDate=") + time,
                    QStringLiteral("-IFD0:ModifyDate=") + time, QStringLiteral("-XMP-photoshop:DateCreated=") + time,
                    QStringLiteral("-IPTC:DateCreated=") + date, QStringLiteral("-IPTC:TimeCreated=") + clock,
                    QStringLiteral("-IFD0:Make=Benchmark"), path});
    return exiftool.waitForFinished(60000) && exiftool.exitStatus() == QProcess::NormalExit
        && exiftool.exitCode() == 0;
}

// `count` copies of `photo` in `folder` (created when missing), named
// photo_00000.jpg and on; their paths, or nothing when a copy failed.
inline QStringList copy_photos(const QString& photo, const QString& folder, int count)
{
    QDir().mkpath(folder);
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        const QString path = QStringLiteral("%1/photo_%2.jpg").arg(folder).arg(i, 5, 10, QLatin1Char('0'));
        QFile::remove(path);
        if (!QFile::copy(photo, path))
            return {};
        paths << path;
    }
    return paths;
}

// Writes every changed file out to disk and waits for it, so that what one
// road wrote is not written back while the next one is timed.
inline void settle_disk()
{
    ::sync();
}

} // namespace bench
