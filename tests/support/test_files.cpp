/*
 * Makes real media files for tests with Qt, ImageMagick's convert, ffmpeg and exiftool, and reads
 * back their bytes and modification times. Tag writes go through run_exiftool, so they use a
 * shared_exiftool while one lives. file_stock keeps one made file per recipe in a temporary folder
 * and hands out copies, so making and tagging run once per recipe. Other helpers set nanosecond
 * modification times, list kept copies beside a photo and build a leftover private folder with its
 * mark.
 */
#include "support/test_files.h"

#include "support/child_process.h"
#include "support/shared_exiftool.h"

#include "photo_write/private_folder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>

#include <fcntl.h>
#include <sys/stat.h>

namespace test_files {

namespace {

// A 64x48 blue picture with a 24x16 yellow rectangle at (8, 8), used for jpg and png.
QImage test_picture()
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(QColor(40, 90, 160));
    QPainter painter(&image);
    painter.fillRect(8, 8, 24, 16, QColor(230, 180, 40));
    return image;
}

// True when the program ran without crashing or failing; its output is dropped.
bool run(const QString& program, const QStringList& arguments)
{
    const test_support::child_result result = test_support::run_program(program, arguments);
    return !result.crashed_or_failed();
}

} // namespace

bool write_jpeg(const QString& path)
{
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(QColor(40, 120, 200));
    return image.save(path, "JPEG");
}

bool make_media(const QString& path, const QString& format)
{
    // Qt writes these itself, with the format name as the writer's format.
    if (format == QLatin1String("jpg") || format == QLatin1String("png"))
        return test_picture().save(path, format.toLatin1().constData());
    // convert writes a 32x24 solid picture; the "format:" prefix on the output path picks the file
    // type, whatever the extension.
    if (format == QLatin1String("tif") || format == QLatin1String("heic") || format == QLatin1String("gif"))
        return run(QStringLiteral("convert"), {QStringLiteral("-size"), QStringLiteral("32x24"),
                                               QStringLiteral("xc:steelblue"), format + QLatin1Char(':') + path});
    // 0.4 s of a 32x32 test pattern at 5 frames a second, that is 2 frames, in yuv420p; -f takes
    // the container from format.
    if (format == QLatin1String("mp4") || format == QLatin1String("mov"))
        return run(QStringLiteral("ffmpeg"),
                   {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-f"),
                    QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("testsrc=size=32x32:rate=5"),
                    QStringLiteral("-t"), QStringLiteral("0.4"), QStringLiteral("-pix_fmt"),
                    QStringLiteral("yuv420p"), QStringLiteral("-f"), format, path});
    // 0.3 s of a 440 Hz tone encoded as AAC in the ipod container.
    if (format == QLatin1String("m4a"))
        return run(QStringLiteral("ffmpeg"),
                   {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-f"),
                    QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("sine=frequency=440:duration=0.3"),
                    QStringLiteral("-c:a"), QStringLiteral("aac"), QStringLiteral("-f"), QStringLiteral("ipod"), path});
    // Any other format, upper-case names included, makes nothing.
    return false;
}

QString tag_write_error(const QString& path, const QStringList& assignments)
{
    // The "--" ends exiftool's options, so a path beginning with "-" is still taken as a file.
    const test_support::child_result result = test_support::run_exiftool(
        QStringList{QStringLiteral("-overwrite_original")} + assignments + QStringList{QStringLiteral("--"), path});
    if (!result.crashed_or_failed() && result.stdout_text().contains(QLatin1String("1 image files updated")))
        return QString();
    return result.stdout_text() + result.stderr_text();
}

bool set_tags(const QString& path, const QStringList& assignments)
{
    return tag_write_error(path, assignments).isEmpty();
}

QByteArray bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool make_left_private_folder(const QString& folder, const QString& file)
{
    QFile mark(folder + QLatin1Char('/') + orv::private_folder::mark_file_name());
    // The mark lives inside the new folder, so the chain must run in this order and stops at the
    // first failure; mkdir fails on an existing folder, so one is never reused.
    return ::mkdir(QFile::encodeName(folder).constData(), 0700) == 0 && mark.open(QIODevice::WriteOnly)
           && mark.write(orv::private_folder::mark_contents()) == orv::private_folder::mark_contents().size()
           && mark.flush() && (file.isEmpty() || QFile::copy(file, folder + QLatin1Char('/') + QFileInfo(file).fileName()));
}

qint64 modification_time(const QString& path)
{
    const QFileInfo info(path);
    // A missing file gives -1; an existing one gives whole seconds, any fraction dropped.
    return info.exists() ? info.lastModified().toSecsSinceEpoch() : -1;
}

qint64 modification_time_ns(const QString& path)
{
    // stat's st_mtim keeps the nanoseconds that QFileInfo's millisecond time would lose; a failing
    // stat, as for a missing file, gives -1.
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return -1;
    // For example 1.5 s after the epoch gives 1 * 1000000000 + 500000000 = 1500000000.
    return qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
}

QStringList kept_copies_of(const QString& photo)
{
    const QFileInfo info(photo);
    QStringList found;
    // The wildcard matches anything after the suffix; Hidden and System include entries a plain
    // listing would skip.
    for (const QString& name : info.dir().entryList({info.fileName() + QStringLiteral(".datewell-new*")},
                                                    QDir::AllEntries | QDir::Hidden | QDir::System))
        found << info.dir().filePath(name);
    return found;
}

bool set_modification_time_ns(const QString& path, qint64 ns)
{
    timespec times[2];
    // Access and modification times both get ns: 1500000000 splits into 1 s and 500000000 ns.
    times[0].tv_sec = times[1].tv_sec = time_t(ns / 1000000000);
    times[0].tv_nsec = times[1].tv_nsec = long(ns % 1000000000);
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

bool file_stock::copy(const QString& path, const QString& recipe, const std::function<bool(const QString&)>& make)
{
    // A recipe not yet in made gives an empty path and is made now.
    QString original = made.value(recipe);
    if (original.isEmpty()) {
        if (!dir.isValid())
            return false;
        // Each recipe gets a folder numbered by how many were made before it (0, then 1, ...), so
        // made files with the same name never collide.
        const QString folder = dir.filePath(QString::number(made.size()));
        original = folder + '/' + QFileInfo(path).fileName();
        // On failure the recipe is not recorded, so the next request tries again.
        if (!QDir().mkpath(folder) || !make(original))
            return false;
        made.insert(recipe, original);
    }
    // QFile::copy does not overwrite, so this fails when path already exists.
    return QFile::copy(original, path);
}

bool file_stock::copy_media(const QString& path, const QString& format, const QStringList& assignments)
{
    // Format and assignments joined by newlines: "jpg" with {"-A=1"} gives "jpg\n-A=1"; the same
    // assignments in another order make another recipe.
    const QString recipe = format + '\n' + assignments.join('\n');
    return copy(path, recipe, [&](const QString& original) {
        // A bare picture never runs exiftool.
        return make_media(original, format) && (assignments.isEmpty() || set_tags(original, assignments));
    });
}

} // namespace test_files
