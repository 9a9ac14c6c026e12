/*
 * Opens the path without following links or blocking, and checks through the open descriptor that
 * it is a regular file of the effective user with one link. Only then does it empty the file and
 * write through a QFile that takes over the descriptor.
 */
#include "orv/own_file.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orv {

bool write_own_file(const QString& path, const QByteArray& bytes)
{
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    struct stat status = {};
    const bool own_plain_file = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)
                                && status.st_uid == ::geteuid() && status.st_nlink == 1;
    // Truncation comes after the checks, so a file that fails them keeps its content.
    if (!own_plain_file || ::ftruncate(fd, 0) != 0) {
        ::close(fd);
        return false;
    }
    QFile file;
    if (!file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    const bool written = file.write(bytes) == bytes.size() && file.flush();
    file.close();
    return written;
}

} // namespace orv
