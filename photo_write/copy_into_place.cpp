#include "photo_write/copy_into_place.h"

#include "photo_write/disk_call_watch.h"
#include "photo_write/photo_write_log.h"
#include "photo_write/open_file.h"


#include <fcntl.h>
#include <sys/stat.h>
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

bool write_at(int descriptor, qint64 offset, const char* bytes, qint64 length)
{
    qint64 done = 0;
    while (done < length) {
        const ssize_t put = ::pwrite(descriptor, bytes + done, size_t(length - done), off_t(offset + done));
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0)
            return false;
        if (put == 0) {
            errno = ENOSPC;
            return false;
        }
        done += put;
    }
    return true;
}

// Allocates the blocks of the target's first `size` bytes; 0 or the error.
// A file system that cannot reserve room counts as having reserved it: the
// room check before the write is all there is then.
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
    return error == EOPNOTSUPP || error == ENOSYS ? 0 : error;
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

copy_into_place_result copy_into_place(int source, int target)
{
    struct stat source_status = {};
    struct stat target_status = {};
    if (::fstat(source, &source_status) != 0 || ::fstat(target, &target_status) != 0)
        return failed(copy_into_place_result::untouched, errno);
    const qint64 size = source_status.st_size;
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
        const qint64 got = read_at(source, offset, length, wanted);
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
