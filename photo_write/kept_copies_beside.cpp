#include "photo_write/kept_copies_beside.h"

#include "photo_write/kept_copy_name.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>

#include <dirent.h>
#include <sys/stat.h>
#include <time.h>

#include <cstring>

namespace orv {

namespace {

// What tells that a folder's names changed: any name made, renamed or
// removed in it sets its modification and change times.
struct folder_stamp
{
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modified_ns = 0;
    qint64 status_changed_ns = 0;

    bool operator==(const folder_stamp& other) const
    {
        return device == other.device && inode == other.inode && size == other.size
               && modified_ns == other.modified_ns && status_changed_ns == other.status_changed_ns;
    }
};

qint64 nanoseconds(const struct timespec& time)
{
    return qint64(time.tv_sec) * 1000000000 + time.tv_nsec;
}

bool stamp_of(const QByteArray& folder, folder_stamp& stamp)
{
    struct stat status = {};
    if (::stat(folder.constData(), &status) != 0)
        return false;
    stamp = {quint64(status.st_dev), quint64(status.st_ino), qint64(status.st_size), nanoseconds(status.st_mtim),
             nanoseconds(status.st_ctim)};
    return true;
}

// A folder's times are kept to 2 seconds on FAT (to the second on exFAT
// through FUSE): names made within that long of a listing may leave the
// folder's times as they were. A listing is only kept for a folder that had
// been left alone for longer before it was listed.
constexpr qint64 quiet_before_listing_ns = 3 * qint64(1000000000);

struct folder_listing
{
    folder_stamp stamp;
    QHash<QString, QStringList> kept_by_photo; // photo file name -> paths of its kept copies
};

QMutex& listings_mutex()
{
    static QMutex mutex;
    return mutex;
}

QHash<QString, folder_listing>& listings()
{
    static QHash<QString, folder_listing> kept;
    return kept;
}

// The names in `folder` with the form of a kept copy's, by their photo;
// nothing when it cannot be listed.
bool list_kept_copies(const QString& folder, const QByteArray& encoded, QHash<QString, QStringList>& kept_by_photo)
{
    DIR* listing = ::opendir(encoded.constData());
    if (!listing)
        return false;
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    while (const struct dirent* entry = ::readdir(listing)) {
        // Only names that hold the mark are decoded: the folder may hold
        // thousands of photos.
        if (!std::strstr(entry->d_name, ".datewell-new"))
            continue;
        const QString name = QFile::decodeName(entry->d_name);
        if (const std::optional<kept_copy_name::parts> parts = kept_copy_name::parse(name))
            kept_by_photo[parts->photo_file_name] << prefix + name;
    }
    ::closedir(listing);
    return true;
}

} // namespace

QStringList kept_copies_beside(const QString& photo)
{
    const QFileInfo info(photo);
    const QString folder = info.path();
    const QByteArray encoded = QFile::encodeName(folder);
    struct timespec now = {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    folder_stamp stamp;
    if (!stamp_of(encoded, stamp))
        return {};
    {
        QMutexLocker lock(&listings_mutex());
        const auto known = listings().constFind(folder);
        if (known != listings().cend() && known->stamp == stamp)
            return known->kept_by_photo.value(info.fileName());
    }
    folder_listing listed;
    listed.stamp = stamp;
    if (!list_kept_copies(folder, encoded, listed.kept_by_photo))
        return {};
    const QStringList found = listed.kept_by_photo.value(info.fileName());
    QMutexLocker lock(&listings_mutex());
    if (stamp.modified_ns <= nanoseconds(now) - quiet_before_listing_ns
        && stamp.status_changed_ns <= nanoseconds(now) - quiet_before_listing_ns)
        listings().insert(folder, listed);
    else
        listings().remove(folder);
    return found;
}

} // namespace orv
