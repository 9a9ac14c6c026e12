#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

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

// Every date tag of the file, "Group1:Name" -> the value as stored (ExifTool's
// "-a -G1 -n -time:all", read byte for byte). Access and inode-change dates are
// left out, as in dump().
tag_dump dates(const QString& path);

// The file's bytes; empty when it cannot be read.
QByteArray bytes(const QString& path);

// The modification time of the file in seconds since the epoch, or -1.
qint64 modification_time(const QString& path);

} // namespace workflow_files
