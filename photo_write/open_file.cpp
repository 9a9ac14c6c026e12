#include "photo_write/open_file.h"

#include "photo_write/disk_call_watch.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace orv {

namespace {

// How much of each file same_contents() compares at a time.
constexpr qint64 compared_chunk_size = 64 * 1024;

} // namespace

open_file::open_file(const QString& path, int flags)
    : descriptor(::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC))
{
}

open_file::open_file(int folder, const QByteArray& name, int flags)
    : descriptor(::openat(folder, name.constData(), flags | O_CLOEXEC))
{
}

open_file::~open_file()
{
    if (descriptor >= 0)
        ::close(descriptor);
}

qint64 read_at(int descriptor, qint64 offset, qint64 length, char* buffer)
{
    qint64 done = 0;
    while (done < length) {
        const ssize_t got = ::pread(descriptor, buffer + done, size_t(length - done), off_t(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return -1;
        if (got == 0)
            break;
        done += got;
    }
    return done;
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

bool same_file(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool same_contents(int a, int b)
{
    struct stat a_status = {};
    struct stat b_status = {};
    if (::fstat(a, &a_status) != 0 || ::fstat(b, &b_status) != 0 || !S_ISREG(a_status.st_mode)
        || !S_ISREG(b_status.st_mode) || a_status.st_size != b_status.st_size)
        return false;
    // On the stack: a buffer of a megabyte, fresh on every call, is mapped
    // and cleared by the system anew each time, which costs more than
    // reading the file into it.
    char a_bytes[compared_chunk_size];
    char b_bytes[compared_chunk_size];
    for (qint64 offset = 0;; offset += compared_chunk_size) {
        // A large file takes long on a slow disk that answers all the same.
        disk_call_watch::disk_answered();
        const qint64 a_count = read_at(a, offset, compared_chunk_size, a_bytes);
        const qint64 b_count = read_at(b, offset, compared_chunk_size, b_bytes);
        if (a_count < 0 || a_count != b_count || std::memcmp(a_bytes, b_bytes, size_t(a_count)) != 0)
            return false;
        if (a_count == 0)
            return true;
    }
}

} // namespace orv
