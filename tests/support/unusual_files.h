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

// One IPTC dataset: record, dataset number and value, as the IPTC standard
// lays it out.
QByteArray iptc_record(int record, int dataset, const QByteArray& value);

// Appends to the JPEG at `path` an AFCP trailer holding `iptc`, the way some
// archive programs keep IPTC at the end of a file; ExifTool reads and writes
// such a trailer but never makes one. True on success.
bool append_afcp_trailer(const QString& path, const QByteArray& iptc);

// Puts a text chunk between the image data and the end of the PNG at `path`,
// where ImageMagick puts the dates it writes. True on success.
bool add_text_after_image_data(const QString& path);

// A Sigma X3F file at `path` laid out like those of the SD9 and SD10: without
// the embedded JPEG into which ExifTool writes an X3F's metadata. True on
// success.
bool write_sd9_x3f(const QString& path);

} // namespace unusual_files
