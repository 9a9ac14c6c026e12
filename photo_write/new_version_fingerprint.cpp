/*
 * Works out the XXH64 checksum of bytes already in memory, or of an open file read in chunks of a
 * megabyte from its start, and writes it as the fingerprint text.
 */
#include "photo_write/new_version_fingerprint.h"

#include "photo_write/disk_call_watch.h"
#include "photo_write/open_file.h"
#include "photo_write/xxh64_checksum.h"

namespace orv {

namespace {

constexpr qint64 chunk_size = 1024 * 1024;

QByteArray as_fingerprint(const xxh64_checksum& checksum)
{
    // Leading zeros keep every fingerprint at `digits` characters, so a checksum of 0xab gives
    // "00000000000000ab".
    return QByteArray::number(checksum.result(), 16).rightJustified(new_version_fingerprint::digits, '0');
}

} // namespace

QByteArray new_version_fingerprint::of(const QByteArray& bytes)
{
    xxh64_checksum checksum;
    checksum.add(bytes.constData(), bytes.size());
    return as_fingerprint(checksum);
}

std::optional<QByteArray> new_version_fingerprint::of_file(int descriptor)
{
    xxh64_checksum checksum;
    QByteArray chunk(int(chunk_size), Qt::Uninitialized);
    for (qint64 offset = 0;; offset += chunk_size) {
        // A large file takes long on a slow disk that answers all the same.
        disk_call_watch::disk_answered();
        const qint64 got = read_at(descriptor, offset, chunk_size, chunk.data());
        if (got < 0)
            return std::nullopt;
        checksum.add(chunk.constData(), got);
        // A read shorter than a chunk means the end of the file; a size of whole chunks ends with
        // a read of nothing.
        if (got < chunk_size)
            return as_fingerprint(checksum);
    }
}

} // namespace orv
