/*
 * Keeps the definitions in a sealed anonymous memory file on Linux and hands out its descriptor
 * and its /proc path. A failed step leaves no descriptor, so made() is false and path() is empty.
 */
#include "exiftool/definitions_in_memory.h"

#include "exiftool/exiftool_log.h"
#include "photo_write/open_file.h"

#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

namespace orv {

definitions_in_memory::definitions_in_memory(const QByteArray& definitions)
{
#ifdef Q_OS_LINUX
    const int created = ::memfd_create("datewell-exiftool-definitions", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    // Sealed once written: not even this process can change it after.
    constexpr int seals = F_SEAL_WRITE | F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL;
    // The descriptor is kept only if every step succeeds in order: the write, the seals, then a
    // check that the /proc path can be read, since the child opens the file by that path.
    if (created >= 0 && write_at(created, 0, definitions.constData(), definitions.size())
        && ::fcntl(created, F_ADD_SEALS, seals) == 0
        && ::access(qPrintable(QStringLiteral("/proc/self/fd/%1").arg(created)), R_OK) == 0) {
        descriptor_ = created;
        return;
    }
    qCWarning(exiftool_log(), "%s: Could not keep ExifTool's definitions of date tags in memory (%s); they go into "
                              "a file.",
              Q_FUNC_INFO, std::strerror(errno));
    // A descriptor that was made but not written or sealed is closed, so descriptor_ stays -1.
    if (created >= 0)
        ::close(created);
#else
    Q_UNUSED(definitions)
#endif
}

definitions_in_memory::~definitions_in_memory()
{
#ifdef Q_OS_LINUX
    if (descriptor_ >= 0)
        ::close(descriptor_);
#endif
}

QString definitions_in_memory::path() const
{
    return made() ? QStringLiteral("/proc/self/fd/%1").arg(descriptor_) : QString();
}

} // namespace orv
