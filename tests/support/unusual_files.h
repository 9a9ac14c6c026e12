#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Real files laid out in the less common ways ExifTool meets in the wild:
// damaged, or with metadata in unusual places. Made from sound files.
namespace unusual_files {

// A JPEG at `path` with the tags `assignments` ("-ExifIFD:DateTimeOriginal=
// 2019:07:05 14:03:59") whose thumbnail directory (IFD1) lies beyond the end
// of its EXIF data. ExifTool reads it with a warning and, writing it with
// "-m", drops the directory and says so ("Deleted bad IFD1 directory"). True
// on success.
bool write_jpeg_with_bad_ifd1(const QString& path, const QStringList& assignments);

// A PNG at `path` whose XMP (an iTXt chunk with photoshop:DateCreated
// `xmp_date`, "2015-06-07T08:09:10") follows the image data. True on success.
bool write_png_with_xmp_after_image_data(const QString& path, const QString& xmp_date);

// A JPEG at `path` with the DateTimeOriginal `date_time_original` whose IPTC
// (DateCreated `iptc_date` "20190705", TimeCreated `iptc_time` "140359+0200")
// lives only in an AFCP trailer after the image. True on success.
bool write_jpeg_with_afcp_iptc(const QString& path, const QString& date_time_original, const QByteArray& iptc_date,
                               const QByteArray& iptc_time);

} // namespace unusual_files
