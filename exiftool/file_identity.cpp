/*
 * Reads a path's identity with stat, which follows links, into device, inode, size and nanosecond
 * modification and status-change times; two identities are equal only when all five fields match.
 */
#include "exiftool/file_identity.h"

#include <QFile>

#include <sys/stat.h>

namespace orv {

namespace {

qint64 nanoseconds(const struct timespec& time)
{
    // Widened before multiplying so that a 32-bit seconds field cannot overflow; 2 s and 500 ns
    // give 2000000500.
    return qint64(time.tv_sec) * 1000000000 + time.tv_nsec;
}

} // namespace

std::optional<file_identity> file_identity::of(const QString& path)
{
    struct stat status = {};
    // Any stat failure, a dangling link included, yields nothing.
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    file_identity identity;
    identity.device = quint64(status.st_dev);
    identity.inode = quint64(status.st_ino);
    identity.size = qint64(status.st_size);
#ifdef Q_OS_MACOS
    identity.modified_ns = nanoseconds(status.st_mtimespec);
    identity.status_changed_ns = nanoseconds(status.st_ctimespec);
#else
    identity.modified_ns = nanoseconds(status.st_mtim);
    identity.status_changed_ns = nanoseconds(status.st_ctim);
#endif
    return identity;
}

bool file_identity::operator==(const file_identity& other) const
{
    return device == other.device && inode == other.inode && size == other.size && modified_ns == other.modified_ns
           && status_changed_ns == other.status_changed_ns;
}

} // namespace orv
