/*
 * Takes a file's identity with stat and compares it with one recorded earlier, to tell whether a
 * path still holds the same file. why_file_changed turns that comparison into the reason shown to
 * the user, and returns an empty text when nothing changed.
 */
#include "app/file_identity.h"

#include <QCoreApplication>
#include <QFile>

#include <sys/stat.h>

std::optional<file_identity> file_identity::of(const QString& path)
{
    struct stat status = {};
    // The path goes through QFile::encodeName so stat gets it in the local file-name encoding. Any
    // failure, a missing file among them, gives nothing.
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    file_identity identity;
    identity.device = quint64(status.st_dev);
    identity.inode = quint64(status.st_ino);
    identity.size = qint64(status.st_size);
#ifdef Q_OS_MACOS
    const timespec modified = status.st_mtimespec;
    const timespec status_changed = status.st_ctimespec;
#else
    const timespec modified = status.st_mtim;
    const timespec status_changed = status.st_ctim;
#endif
    // Seconds and nanoseconds fold into one count: 2 s and 500 ns give 2000000500.
    identity.modified_ns = qint64(modified.tv_sec) * 1000000000 + modified.tv_nsec;
    identity.status_changed_ns = qint64(status_changed.tv_sec) * 1000000000 + status_changed.tv_nsec;
    return identity;
}

bool file_identity::operator==(const file_identity& other) const
{
    return device == other.device && inode == other.inode && size == other.size && modified_ns == other.modified_ns
           && status_changed_ns == other.status_changed_ns;
}

QString why_file_changed(const QString& path, const std::optional<file_identity>& recorded, identity_taken when)
{
    const std::optional<file_identity> now = file_identity::of(path);
    if (!now)
        return QCoreApplication::translate("file_identity", "\"%1\" no longer exists.").arg(path);
    // A missing recorded identity never matches, so such a file always counts as changed.
    if (recorded && *now == *recorded)
        return QString();
    return when == identity_taken::at_load
               ? QCoreApplication::translate("file_identity",
                                             "The file has changed since it was loaded; it was left alone.")
               : QCoreApplication::translate("file_identity", "The file has changed since it was fixed; its old "
                                                              "dates were not written back.");
}
