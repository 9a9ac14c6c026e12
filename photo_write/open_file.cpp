#include "photo_write/open_file.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace orv {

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

bool same_contents(int a, int b)
{
    struct stat a_status = {};
    struct stat b_status = {};
    if (::fstat(a, &a_status) != 0 || ::fstat(b, &b_status) != 0 || !S_ISREG(a_status.st_mode)
        || !S_ISREG(b_status.st_mode) || a_status.st_size != b_status.st_size)
        return false;
    constexpr qint64 chunk = 1024 * 1024;
    std::vector<char> a_bytes(chunk);
    std::vector<char> b_bytes(chunk);
    for (qint64 offset = 0;; offset += chunk) {
        const qint64 a_count = read_at(a, offset, chunk, a_bytes.data());
        const qint64 b_count = read_at(b, offset, chunk, b_bytes.data());
        if (a_count < 0 || a_count != b_count || std::memcmp(a_bytes.data(), b_bytes.data(), size_t(a_count)) != 0)
            return false;
        if (a_count == 0)
            return true;
    }
}

} // namespace orv
