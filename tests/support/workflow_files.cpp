/*
 * Makes small media files with Qt, ImageMagick's convert or ffmpeg, writes tags into them and
 * reads them back, each tool run as a child process through test_support::run_program. dump() and
 * dates() parse exiftool's JSON and -args output into Group1:Name maps and drop the two system
 * dates that change on every access. file_stock caches each made file under a recipe key inside
 * its own temporary folder. Later requests for that recipe copy the cached file instead of running
 * the tools again, for as long as the stock object lives.
 */
#include "workflow_files.h"

#include "child_process.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>

namespace workflow_files {

namespace {

// A 64x48 blue picture with a yellow rectangle, so the JPEG and PNG files have non-uniform pixels.
QImage test_picture()
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(QColor(40, 90, 160));
    QPainter painter(&image);
    painter.fillRect(8, 8, 24, 16, QColor(230, 180, 40));
    return image;
}

// True only when the program neither crashed nor failed, as child_result judges it; the program's
// output is ignored.
bool run(const QString& program, const QStringList& arguments)
{
    const test_support::child_result result = test_support::run_program(program, arguments);
    return !result.crashed_or_failed();
}

} // namespace

bool make_media(const QString& path, const QString& format)
{
    // Qt writes JPEG and PNG itself, and the format string is also the Qt image format name.
    if (format == QLatin1String("jpg") || format == QLatin1String("png"))
        return test_picture().save(path, format.toLatin1().constData());
    // The tiff: prefix makes convert write TIFF whatever the path's extension.
    if (format == QLatin1String("tif"))
        return run(QStringLiteral("convert"), {QStringLiteral("-size"), QStringLiteral("32x24"),
                                               QStringLiteral("xc:steelblue"), QStringLiteral("tiff:") + path});
    // ffmpeg renders 0.4 s of its test pattern at 5 frames per second (two frames) in the
    // container named by format; -y overwrites an existing file.
    if (format == QLatin1String("mp4") || format == QLatin1String("mov"))
        return run(QStringLiteral("ffmpeg"),
                   {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-f"),
                    QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("testsrc=size=32x32:rate=5"),
                    QStringLiteral("-t"), QStringLiteral("0.4"), QStringLiteral("-pix_fmt"),
                    QStringLiteral("yuv420p"), QStringLiteral("-f"), format, path});
    // Any other format makes nothing and reports failure.
    return false;
}

bool set_tags(const QString& path, const QStringList& assignments)
{
    // The -- ends the option list, so a path that starts with '-' is still taken as a file.
    return run(QStringLiteral("exiftool"),
               QStringList{QStringLiteral("-q"), QStringLiteral("-overwrite_original")} + assignments
                   + QStringList{QStringLiteral("--"), path});
}

tag_dump dump(const QString& path)
{
    // The map is looked up under the same path string, so a file that exiftool does not report
    // gives an empty map.
    return dump(QStringList{path}).value(path);
}

QMap<QString, tag_dump> dump(const QStringList& paths)
{
    // -j gives one JSON object per file, -G1 prefixes each key with its family 1 group, and -a
    // keeps duplicate tags.
    const test_support::child_result result = test_support::run_program(
        QStringLiteral("exiftool"),
        QStringList{QStringLiteral("-j"), QStringLiteral("-G1"), QStringLiteral("-a"), QStringLiteral("--")} + paths);
    QMap<QString, tag_dump> dumps;
    for (const QJsonValue& file : QJsonDocument::fromJson(result.standard_output).array()) {
        const QJsonObject object = file.toObject();
        tag_dump tags;
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (it.key() == QLatin1String("System:FileAccessDate")
                || it.key() == QLatin1String("System:FileInodeChangeDate"))
                continue;
            // Numbers and other JSON values become strings through QVariant, so every value
            // compares as text.
            tags.insert(it.key(), it.value().toVariant().toString());
        }
        // Each object is keyed by its SourceFile entry; output that does not parse as a JSON array
        // gives an empty map.
        dumps.insert(object.value(QLatin1String("SourceFile")).toString(), tags);
    }
    return dumps;
}

tag_dump dates(const QString& path)
{
    // -args prints each tag as -Group:Name=value on its own line, -n gives raw values, and
    // -time:all limits the output to date and time tags.
    const test_support::child_result result = test_support::run_program(
        QStringLiteral("exiftool"), {QStringLiteral("-a"), QStringLiteral("-G1"), QStringLiteral("-n"),
                                     QStringLiteral("-args"), QStringLiteral("-time:all"), QStringLiteral("--"), path});
    tag_dump tags;
    for (const QByteArray& line : result.standard_output.split('\n')) {
        const int equals = line.indexOf('=');
        // Lines not in the -key=value form are skipped.
        if (!line.startsWith('-') || equals < 0)
            continue;
        // For "-EXIF:DateTimeOriginal=2019:07:05 14:03:59", equals is 22, so the key is bytes 1 to
        // 21 and the value is everything after the first '='. Any later '=' stays in the value.
        const QString key = QString::fromUtf8(line.mid(1, equals - 1));
        if (key != QLatin1String("System:FileAccessDate") && key != QLatin1String("System:FileInodeChangeDate"))
            tags.insert(key, QString::fromUtf8(line.mid(equals + 1)));
    }
    return tags;
}

QByteArray bytes(const QString& path)
{
    QFile file(path);
    // A missing or unreadable file gives an empty array, just as an empty file does.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

qint64 modification_time(const QString& path)
{
    const QFileInfo info(path);
    // -1 marks a missing file.
    return info.exists() ? info.lastModified().toSecsSinceEpoch() : -1;
}

bool file_stock::copy(const QString& path, const QString& recipe, const std::function<bool(const QString&)>& make)
{
    // An empty result means the recipe has not been made yet.
    QString original = made.value(recipe);
    if (original.isEmpty()) {
        // The temporary folder may not have been created, and then nothing can be made.
        if (!dir.isValid())
            return false;
        // Each recipe gets a numbered subfolder (0, 1, ...) taken from the count of files made so
        // far, so two recipes whose files share a name do not collide.
        const QString folder = dir.filePath(QString::number(made.size()));
        original = folder + '/' + QFileInfo(path).fileName();
        // On failure the recipe is not recorded, so the next request tries to make it again.
        if (!QDir().mkpath(folder) || !make(original))
            return false;
        made.insert(recipe, original);
    }
    // QFile::copy does not overwrite, so this fails when path already exists.
    return QFile::copy(original, path);
}

bool file_stock::copy_media(const QString& path, const QString& format, const QStringList& assignments)
{
    // The key joins the format and the assignments with newlines, for example jpg, newline,
    // -Artist=x. Order matters, so the same tags in another order make a second file.
    const QString recipe = format + '\n' + assignments.join('\n');
    return copy(path, recipe, [&](const QString& original) {
        // Tags are written only when there are some, and always into the stock's file, never into
        // path.
        return make_media(original, format) && (assignments.isEmpty() || set_tags(original, assignments));
    });
}

} // namespace workflow_files
