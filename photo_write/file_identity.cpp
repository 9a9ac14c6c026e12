#include "photo_write/file_identity.h"

#include "photo_write/open_file.h"
#include "photo_write/xxh64_checksum.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace orv {

namespace {

qint64 nanoseconds(const struct timespec& time)
{
    return qint64(time.tv_sec) * 1000000000 + time.tv_nsec;
}

// Reads `length` bytes at `offset`; false when fewer could be read.
bool read_exactly_at(int descriptor, qint64 offset, qint64 length, QByteArray* bytes)
{
    bytes->resize(int(length));
    return read_at(descriptor, offset, length, bytes->data()) == length;
}

// A checksum of the first and the last block of a file of `size` bytes: it
// tells an accidental change, not one forged to go unnoticed.
std::optional<QByteArray> fingerprint_of(int descriptor, qint64 size)
{
    xxh64_checksum checksum;
    QByteArray block;
    const qint64 head = qMin(size, file_identity::fingerprinted_block);
    if (!read_exactly_at(descriptor, 0, head, &block))
        return std::nullopt;
    checksum.add(block.constData(), block.size());
    const qint64 tail_start = qMax(head, size - file_identity::fingerprinted_block);
    if (!read_exactly_at(descriptor, tail_start, size - tail_start, &block))
        return std::nullopt;
    checksum.add(block.constData(), block.size());
    const quint64 value = checksum.result();
    return QByteArray(reinterpret_cast<const char*>(&value), int(sizeof value));
}

} // namespace

std::optional<file_identity> file_identity::of(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    const int descriptor = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0) {
        // A file this user may not read has an identity all the same, only
        // without a fingerprint.
        struct stat status = {};
        if (errno != EACCES || ::stat(name.constData(), &status) != 0)
            return std::nullopt;
        return of_status(status);
    }
    std::optional<file_identity> identity = of_descriptor(descriptor);
    ::close(descriptor);
    return identity;
}

std::optional<file_identity> file_identity::of_descriptor(int descriptor)
{
    struct stat status = {};
    if (::fstat(descriptor, &status) != 0)
        return std::nullopt;
    file_identity identity = of_status(status);
    // Only a regular file has contents to fingerprint.
    if (S_ISREG(status.st_mode)) {
        const std::optional<QByteArray> fingerprint = fingerprint_of(descriptor, identity.size);
        if (!fingerprint)
            return std::nullopt;
        identity.fingerprint = *fingerprint;
    }
    return identity;
}

file_identity file_identity::of_status(const struct stat& status)
{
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
           && status_changed_ns == other.status_changed_ns && fingerprint == other.fingerprint;
}

} // namespace orv
