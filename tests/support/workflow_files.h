#pragma once

#include <QByteArray>
#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

// Real photo and video files for the workflow tests, made with Qt, ImageMagick,
// ffmpeg and the exiftool command line, and read back with the exiftool
// command line (independently of the program's own ExifTool bridge).
namespace workflow_files {

using tag_dump = QMap<QString, QString>;

// A small picture in the format of the file name's extension ("jpg", "png",
// "tif", "mp4" or "mov"; ffmpeg leaves the films' QuickTime dates at zero);
// true on success. The name's extension decides the format.
bool make_media(const QString& path, const QString& format);

// Runs "exiftool -overwrite_original <assignments> <path>"; true when the
// file was updated.
bool set_tags(const QString& path, const QStringList& assignments);

// Every tag of the file, "Group1:Name" -> value, read with the exiftool
// command line. Access and inode-change dates are left out: reading and
// writing change them by themselves.
tag_dump dump(const QString& path);
// dump() of each file, keyed by its path, read with one exiftool command.
QMap<QString, tag_dump> dump(const QStringList& paths);

// Every date tag of the file, "Group1:Name" -> the value as stored (ExifTool's
// "-a -G1 -n -time:all", read byte for byte). Access and inode-change dates are
// left out, as in dump().
tag_dump dates(const QString& path);

// The file's bytes; empty when it cannot be read.
QByteArray bytes(const QString& path);

// The modification time of the file in seconds since the epoch, or -1.
qint64 modification_time(const QString& path);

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

} // namespace workflow_files
