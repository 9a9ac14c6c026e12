#include "photo_write/new_version_bytes.h"

#include "photo_write/disk_call_watch.h"
#include "photo_write/new_version_fingerprint.h"
#include "photo_write/open_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace orv {

namespace {

// How much of the file is compared at a time.
constexpr qint64 compared_chunk_size = 64 * 1024;
// How much of it is read into memory at a time.
constexpr qint64 read_chunk_size = 1024 * 1024;

} // namespace

new_version_bytes::new_version_bytes(int file)
    : descriptor(file)
{
}

bool new_version_bytes::take()
{
    struct stat status = {};
    if (::fstat(descriptor, &status) != 0)
        return false;
    byte_count = qint64(status.st_size);
    if (byte_count > most_in_memory)
        return true;
    QByteArray bytes(int(byte_count), Qt::Uninitialized);
    for (qint64 offset = 0; offset < byte_count; offset += read_chunk_size) {
        // A disk that answers slowly, but answers, is not taken for one that
        // stopped.
        disk_call_watch::disk_answered();
        const qint64 length = qMin(read_chunk_size, byte_count - offset);
        const qint64 got = orv::read_at(descriptor, offset, length, bytes.data() + offset);
        if (got < 0)
            return false;
        if (got != length) {
            errno = EIO; // cut short since it was looked at
            return false;
        }
    }
    in_memory = bytes;
    return true;
}

qint64 new_version_bytes::read_at(qint64 offset, qint64 length, char* buffer) const
{
    if (!in_memory)
        return orv::read_at(descriptor, offset, length, buffer);
    const qint64 count = qBound<qint64>(0, byte_count - offset, length);
    std::memcpy(buffer, in_memory->constData() + offset, size_t(count));
    return count;
}

std::optional<QByteArray> new_version_bytes::fingerprint() const
{
    if (in_memory)
        return new_version_fingerprint::of(*in_memory);
    return new_version_fingerprint::of_file(descriptor);
}

bool new_version_bytes::held_by(int file) const
{
    if (!in_memory)
        return same_contents(file, descriptor);
    struct stat status = {};
    if (::fstat(file, &status) != 0 || !S_ISREG(status.st_mode) || qint64(status.st_size) != byte_count)
        return false;
    char chunk[compared_chunk_size];
    for (qint64 offset = 0; offset < byte_count; offset += compared_chunk_size) {
        disk_call_watch::disk_answered();
        const qint64 length = qMin(compared_chunk_size, byte_count - offset);
        if (orv::read_at(file, offset, length, chunk) != length
            || std::memcmp(chunk, in_memory->constData() + offset, size_t(length)) != 0)
            return false;
    }
    // Nothing beyond the size it had.
    return orv::read_at(file, byte_count, 1, chunk) == 0;
}

} // namespace orv
