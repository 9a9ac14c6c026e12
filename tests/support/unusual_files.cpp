/*
 * Builds files whose metadata sits in places or shapes made by editing bytes directly. JPEGs are
 * first made and tagged through test_files, then get an AFCP trailer of IPTC datasets appended, or
 * have IFD0's next-IFD link pointed past the EXIF data; PNGs get a tEXt or iTXt chunk spliced in
 * before the end chunk; an X3F file is built from nothing. Small helpers encode big- and
 * little-endian integers, PNG chunks with their CRC, and IPTC datasets.
 */
#include "support/test_files.h"
#include "support/unusual_files.h"


#include <QColor>
#include <QFile>
#include <QImage>
#include <QtEndian>

namespace unusual_files {

namespace {

// Points the "next IFD" link of IFD0 (the offset of IFD1) past the end of the
// EXIF data of the JPEG `bytes`. False when the data is not laid out as
// ExifTool writes it.
bool point_ifd1_beyond_the_data(QByteArray& bytes)
{
    // The TIFF header follows the six-byte "Exif\0\0" identifier; 14 bytes cover that identifier
    // and the eight-byte TIFF header.
    const int tiff = bytes.indexOf(QByteArray("Exif\0\0", 6));
    if (tiff < 0 || bytes.size() < tiff + 14)
        return false;
    const int base = tiff + 6;
    // "MM" means big-endian; anything else is read as little-endian.
    const bool big_endian = bytes.mid(base, 2) == "MM";
    const auto read = [&](int at, int size) -> quint32 {
        const auto* p = reinterpret_cast<const uchar*>(bytes.constData() + at);
        if (size == 2)
            return big_endian ? qFromBigEndian<quint16>(p) : qFromLittleEndian<quint16>(p);
        return big_endian ? qFromBigEndian<quint32>(p) : qFromLittleEndian<quint32>(p);
    };
    // The offset at base + 4 counts from base, as every offset read here does.
    const int ifd0 = base + int(read(base + 4, 4));
    if (ifd0 + 2 > bytes.size())
        return false;
    // IFD0 holds a two-byte entry count, 12-byte entries and then the four-byte link: with 5
    // entries the link sits at ifd0 + 2 + 60.
    const int link = ifd0 + 2 + 12 * int(read(ifd0, 2));
    // A zero link means there is no IFD1 to point elsewhere.
    if (link + 4 > bytes.size() || read(link, 4) == 0)
        return false;
    const quint32 beyond = 0x7fff;
    auto* p = reinterpret_cast<uchar*>(bytes.data() + link);
    // The new offset is written in the file's own byte order, over the old one, so the length is
    // unchanged.
    if (big_endian)
        qToBigEndian(beyond, p);
    else
        qToLittleEndian(beyond, p);
    return true;
}

quint32 crc32(const QByteArray& bytes)
{
    // The CRC-32 that PNG chunks carry: start from all ones, fold in each byte bit by bit, invert
    // at the end.
    quint32 crc = 0xffffffffu;
    for (const char c : bytes) {
        crc ^= quint8(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

QByteArray big_endian(quint32 value, int size)
{
    QByteArray bytes(size, '\0');
    // Fills from the last byte backwards: 0x0102 with size 2 gives 01 02; higher bytes that do not
    // fit are dropped.
    for (int i = size - 1; i >= 0; --i, value >>= 8)
        bytes[i] = char(value & 0xff);
    return bytes;
}

QByteArray png_chunk(const QByteArray& type, const QByteArray& data)
{
    // Length, type, data, then a CRC over type and data only: "tEXt" with 20 data bytes takes 4 +
    // 4 + 20 + 4 = 32 bytes.
    return big_endian(quint32(data.size()), 4) + type + data + big_endian(crc32(type + data), 4);
}

bool write_file(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // Truncate drops any longer old contents; true only when every byte was written.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QByteArray read_file(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray little_endian(quint32 value)
{
    QByteArray bytes(4, '\0');
    // Lowest byte first: 3 gives 03 00 00 00.
    for (int i = 0; i < 4; ++i, value >>= 8)
        bytes[i] = char(value & 0xff);
    return bytes;
}

// Puts `chunk` in front of the PNG's end chunk.
bool insert_before_png_end(const QString& path, const QByteArray& chunk)
{
    QByteArray bytes = read_file(path);
    // The four bytes before "IEND" are its length, so inserting at end - 4 puts the chunk before
    // the whole end chunk; with fewer than four bytes before it there is no room for that length.
    const int end = bytes.lastIndexOf("IEND");
    if (end < 4)
        return false;
    bytes.insert(end - 4, chunk);
    return write_file(path, bytes);
}

} // namespace

QByteArray iptc_record(int record, int dataset, const QByteArray& value)
{
    // A 0x1c byte, the record, the dataset number, a two-byte big-endian length and the value: a
    // 4-byte value gives 9 bytes.
    return QByteArray(1, '\x1c') + char(record) + char(dataset) + big_endian(quint32(value.size()), 2) + value;
}

bool append_afcp_trailer(const QString& path, const QByteArray& iptc)
{
    QByteArray bytes = read_file(path);
    // An unreadable or empty file gives false and nothing is written.
    if (bytes.isEmpty())
        return false;
    // Header (signature, version, one entry), the entry (tag, size, offset
    // from the start of the file), the data, and the closing signature with
    // the offset of the header.
    const quint32 start = quint32(bytes.size());
    // The header takes 6 + 2 + 4 = 12 bytes and the entry 12 more, so the data starts at start +
    // 24.
    bytes += QByteArray("AXS!\x00\x01", 6) + big_endian(1, 2) + big_endian(0, 4);
    bytes += QByteArray("IPTC") + big_endian(quint32(iptc.size()), 4) + big_endian(start + 24, 4);
    bytes += iptc;
    // The closing 12 bytes: the signature, start (the header's offset) and four zero bytes.
    bytes += QByteArray("AXS!") + big_endian(start, 4) + big_endian(0, 4);
    return write_file(path, bytes);
}

bool add_text_after_image_data(const QString& path)
{
    // "Comment", a zero byte and "written late": 7 + 1 + 12 = 20 bytes, the length given so that
    // the zero byte stays in.
    return insert_before_png_end(path, png_chunk("tEXt", QByteArray("Comment\0written late", 20)));
}

bool write_sd9_x3f(const QString& path)
{
    // The header (signature, version 2.0, the rest zero), three sections of
    // four bytes, their directory, and the directory's offset at the end.
    const quint32 version = 0x00020000;
    // The header is 4 + 4 + 32 = 40 bytes, so the three sections start at 40, 44 and 48.
    QByteArray bytes = QByteArray("FOVb") + little_endian(version) + QByteArray(32, '\0');
    QByteArray directory = QByteArray("SECd") + little_endian(version) + little_endian(3);
    for (const char* section : {"PROP", "CAMF", "IMAG"}) {
        // Each directory entry records the section's offset and its length 4 before the section's
        // four zero bytes are appended.
        directory += little_endian(quint32(bytes.size())) + little_endian(4) + QByteArray(section, 4);
        bytes += QByteArray(4, '\0');
    }
    // The directory follows the sections at 52, and that offset ends the file.
    const quint32 directory_start = quint32(bytes.size());
    return write_file(path, bytes + directory + little_endian(directory_start));
}

bool write_png_with_xmp_after_image_data(const QString& path, const QString& xmp_date)
{
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(QColor(40, 120, 200));
    if (!image.save(path, "PNG"))
        return false;
    const QByteArray xmp = QStringLiteral(
                               "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
                               "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description "
                               "rdf:about=\"\" xmlns:photoshop=\"http://ns.adobe.com/photoshop/1.0/\" "
                               "photoshop:DateCreated=\"%1\"/></rdf:RDF></x:xmpmeta>")
                               .arg(xmp_date)
                               .toUtf8();
    // After the keyword come a zero byte, the compression flag and method (both zero) and an empty
    // language tag and translated keyword, each ended by a zero byte: 17 + 5 = 22 bytes.
    return insert_before_png_end(path, png_chunk("iTXt", QByteArray("XML:com.adobe.xmp\0\0\0\0\0", 22) + xmp));
}

bool write_jpeg_with_afcp_iptc(const QString& path, const QString& date_time_original, const QByteArray& iptc_date,
                               const QByteArray& iptc_time)
{
    // ExifTool writes the EXIF date before the trailer is appended, so its rewrite of the file
    // never sees the trailer.
    if (!test_files::write_jpeg(path)
        || !test_files::tag_write_error(path, {QStringLiteral("-ExifIFD:DateTimeOriginal=") + date_time_original})
                .isEmpty())
        return false;
    // The date and time go in datasets 0x37 and 0x3c of record 2, after a dataset 0x00 with a
    // two-byte value.
    return append_afcp_trailer(path, iptc_record(2, 0x00, QByteArray("\x00\x04", 2)) + iptc_record(2, 0x37, iptc_date)
                                         + iptc_record(2, 0x3c, iptc_time));
}

bool write_jpeg_with_bad_ifd1(const QString& path, const QStringList& assignments)
{
    // The thumbnail is a second JPEG beside path, read in by ExifTool and removed whether or not
    // the write worked.
    const QString thumbnail = path + QStringLiteral(".thumbnail.jpg");
    if (!test_files::write_jpeg(thumbnail) || !test_files::write_jpeg(path))
        return false;
    const QString assigned =
        test_files::tag_write_error(path, QStringList{QStringLiteral("-ThumbnailImage<=") + thumbnail} + assignments);
    QFile::remove(thumbnail);
    if (!assigned.isEmpty())
        return false;

    QFile file(path);
    // ReadWrite keeps the contents; the edited bytes have the same length, so writing them from
    // offset 0 replaces the file's bytes without changing its size.
    if (!file.open(QIODevice::ReadWrite))
        return false;
    QByteArray bytes = file.readAll();
    if (!point_ifd1_beyond_the_data(bytes))
        return false;
    file.seek(0);
    return file.write(bytes) == bytes.size();
}

} // namespace unusual_files
