#include "photo_write/move_without_replacing.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace orv {

int move_without_replacing_at(int from_folder, const QByteArray& source, int to_folder, const QByteArray& target)
{
    if (::renameat2(from_folder, source.constData(), to_folder, target.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return errno;

    // Network shares and FUSE file systems of the old interface: a second
    // name that is not made when `to` is taken, then the first one goes.
    // Whatever else the link answers (FUSE pass-throughs answer "read-only"
    // or "not permitted" for a disk that renames all the same) only says
    // that this way is closed.
    if (::linkat(from_folder, source.constData(), to_folder, target.constData(), 0) == 0) {
        if (::unlinkat(from_folder, source.constData(), 0) == 0)
            return 0;
        const int error = errno;
        ::unlinkat(to_folder, target.constData(), 0);
        return error;
    }
    if (errno == EEXIST)
        return EEXIST;

    // FAT and exFAT, which know neither: a look, then the rename, whose
    // answer is the disk's. Only a Datewell that puts a new version of the
    // same photo in place at the very same moment could come in between.
    struct stat status = {};
    if (::fstatat(to_folder, target.constData(), &status, AT_SYMLINK_NOFOLLOW) == 0)
        return EEXIST;
    if (errno != ENOENT)
        return errno;
    return ::renameat(from_folder, source.constData(), to_folder, target.constData()) == 0 ? 0 : errno;
}

} // namespace orv
