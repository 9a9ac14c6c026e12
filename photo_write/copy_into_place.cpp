#include "photo_write/copy_into_place.h"

#include "photo_write/disk_call_watch.h"
#include "photo_write/new_version_bytes.h"
#include "photo_write/open_file.h"
#include "photo_write/photo_write_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace orv {

namespace {

constexpr qint64 chunk_size = 64 * 1024;

QString system_error(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

// Whether the free space of the target's disk holds what the target grows
// by to `size` bytes: 0, or ENOSPC. A disk that tells nothing of its room
// (some FUSE file systems report every field as 0) counts as having it.
int room_to_grow(int target, qint64 size)
{
    struct stat status = {};
    struct statvfs space = {};
    if (::fstat(target, &status) != 0 || ::fstatvfs(target, &space) != 0 || space.f_blocks == 0
        || space.f_frsize == 0)
        return 0;
    const qint64 unit = qint64(space.f_frsize);
    const auto whole_units = [unit](qint64 bytes) { return (bytes + unit - 1) / unit * unit; };
    // What the file holds on the disk; a file system that does not tell
    // (FUSE file systems may not) holds all of it.
    const qint64 held = status.st_blocks > 0 ? qint64(status.st_blocks) * 512 : whole_units(status.st_size);
    const qint64 growth = whole_units(size) - held;
    return growth > 0 && growth > qint64(space.f_bavail) * unit ? ENOSPC : 0;
}

// Allocates the blocks of the target's first `size` bytes; 0 or the error.
// On a file system that cannot reserve room (FAT and exFAT through FUSE),
// its free space must hold the growth, or a disk that fills up during the
// copy would cut it off.
int reserve(int target, qint64 size)
{
    if (size == 0)
        return 0;
#ifdef Q_OS_LINUX
    if (::fallocate(target, 0, 0, off_t(size)) == 0)
        return 0;
    const int error = errno;
#else
    const int error = ::posix_fallocate(target, 0, off_t(size));
    if (error == 0)
        return 0;
#endif
    return error == EOPNOTSUPP || error == ENOSYS ? room_to_grow(target, size) : error;
}

// Gives the target back the size it had, after a reservation may have grown
// it with zeros.
void restore_size(int target, qint64 size)
{
    if (::ftruncate(target, off_t(size)) != 0)
        qCWarning(photo_write_log(), "%s: Could not cut a file back to %lld bytes: %s", Q_FUNC_INFO,
                  static_cast<long long>(size), std::strerror(errno));
}

copy_into_place_result failed(copy_into_place_result::state_t state, int error)
{
    return {state, system_error(error)};
}

} // namespace

copy_into_place_result copy_into_place(const new_version_bytes& source, int target)
{
    struct stat target_status = {};
    if (::fstat(target, &target_status) != 0)
        return failed(copy_into_place_result::untouched, errno);
    const qint64 size = source.size();
    const qint64 old_size = target_status.st_size;

    if (const int error = reserve(target, size)) {
        restore_size(target, old_size);
        return failed(copy_into_place_result::untouched, error);
    }

    // On the stack: buffers this large, fresh on every call, are mapped and
    // cleared by the system anew each time, which costs more than the copy.
    char wanted[chunk_size];
    char present[chunk_size];
    bool touched = false;
    const auto stop = [&](int error) {
        if (!touched)
            restore_size(target, old_size);
        return failed(touched ? copy_into_place_result::cut_off : copy_into_place_result::untouched, error);
    };
    for (qint64 offset = 0; offset < size; offset += chunk_size) {
        // A large file takes long on a slow disk that answers all the same.
        disk_call_watch::disk_answered();
        const qint64 length = qMin(chunk_size, size - offset);
        const qint64 got = source.read_at(offset, length, wanted);
        if (got != length)
            return stop(got < 0 ? errno : EIO);
        const qint64 had = offset < old_size ? read_at(target, offset, length, present) : 0;
        if (had < 0)
            return stop(errno);
        if (had == length && std::memcmp(wanted, present, size_t(length)) == 0)
            continue;
        touched = true;
        if (!write_at(target, offset, wanted, length))
            return stop(errno);
    }
    if (old_size > size) {
        touched = true;
        if (::ftruncate(target, off_t(size)) != 0)
            return stop(errno);
    }
    return {copy_into_place_result::done, {}};
}

} // namespace orv
