/*
 * Owns a descriptor opened close-on-exec and closed on destruction, and reads a span at an offset
 * with pread, so the descriptor's own file position is never moved.
 */
#include "exiftool/open_file.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace orv {

open_file::open_file(const QString& path, int flags)
    : descriptor(::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC))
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
        // End of file: the count returned is short, e.g. 300 of 1024 bytes.
        if (got == 0)
            break;
        done += got;
    }
    return done;
}

} // namespace orv
