#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

// Real photo and video files for the tests, made with Qt, ImageMagick, ffmpeg
// and the exiftool command line (independently of the program's own ExifTool
// bridge). exiftool_reader.h reads them back.
namespace test_files {

// A small JPEG without metadata; true on success.
bool write_jpeg(const QString& path);

// A small picture, film or sound in `format` ("jpg", "png", "tif", "heic",
// "gif", "mp4", "mov" or "m4a", an iTunes-style AAC sound; ffmpeg leaves the
// QuickTime dates at zero); true on success.
bool make_media(const QString& path, const QString& format);

// Runs "exiftool -overwrite_original <assignments> <path>" (assignments such
// as "-ExifIFD:DateTimeOriginal=2019:07:05 14:03:59"), changing the file in
// place. The empty text when the file was updated, else what exiftool said.
QString tag_write_error(const QString& path, const QStringList& assignments);

// tag_write_error() is empty: the file was updated.
bool set_tags(const QString& path, const QStringList& assignments);

// The file's bytes; empty when it cannot be read.
QByteArray bytes(const QString& path);

// The modification time of the file in seconds since the epoch, or -1.
qint64 modification_time(const QString& path);

// The modification time of the file in nanoseconds since the epoch, or -1.
qint64 modification_time_ns(const QString& path);
// Whatever lies beside `photo` under a name of a kept copy of its new
// version ("<photo>.datewell-new" and what follows it), as paths.
QStringList kept_copies_of(const QString& photo);

// Sets the modification (and access) time of the file to `ns` nanoseconds
// since the epoch; true on success.
bool set_modification_time_ns(const QString& path, qint64 ns);

// What a Datewell that was ended while ExifTool wrote leaves beside a photo:
// its private folder `folder` (mode 0700, with Datewell's mark) holding a
// copy of `file` under its own name (none: `file` is empty); its lock free.
bool make_left_private_folder(const QString& folder, const QString& file);

// Files made once per test program and copied for every test row that needs
// one: the tools that make a file, and ExifTool's writes into it, run once
// per kind of file instead of once per row.
class file_stock
{
public:
    // Copies to `path` the file of `recipe`. The first time a recipe is asked
    // for, `make` makes its file at a path in the stock that ends in the file
    // name of `path`. False when making or copying failed.
    bool copy(const QString& path, const QString& recipe, const std::function<bool(const QString&)>& make);

    // A copy of a picture of `format` (as in make_media) into which
    // `assignments` were written (as in set_tags; none for a bare picture).
    bool copy_media(const QString& path, const QString& format, const QStringList& assignments = {});

private:
    QTemporaryDir dir;
    QHash<QString, QString> made; // recipe -> its file in the stock
};

} // namespace test_files
