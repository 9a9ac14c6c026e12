#include "photo_write/kept_copies_beside.h"

#include "photo_write/folder_change_watch.h"
#include "photo_write/kept_copy_name.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstring>
#include <optional>

namespace orv {

namespace {

// The names of the kept copies in one folder, by the file name of their
// photo.
using kept_names = QHash<QString, QStringList>;

// What every kept copy's name holds. Only names that hold it are decoded:
// a folder may hold thousands of photos.
constexpr char kept_copy_mark[] = ".datewell-new";

// Notes that the name `name` in a folder is there or not, if it has the form
// of a kept copy's; whether it has.
bool note_name(kept_names& kept, const char* name, bool there)
{
    if (!std::strstr(name, kept_copy_mark))
        return false;
    const QString decoded = QFile::decodeName(name);
    const std::optional<kept_copy_name::parts> parts = kept_copy_name::parse(decoded);
    if (!parts)
        return false;
    QStringList& names = kept[parts->photo_file_name];
    if (!there)
        names.removeAll(decoded);
    else if (!names.contains(decoded))
        names << decoded;
    if (names.isEmpty())
        kept.remove(parts->photo_file_name);
    return true;
}

// The kept copies' names in the open folder `descriptor`, which is closed;
// nothing when it cannot be listed.
std::optional<kept_names> list_kept_copies(int descriptor)
{
    DIR* listing = ::fdopendir(descriptor);
    if (!listing) {
        ::close(descriptor);
        return std::nullopt;
    }
    kept_names kept;
    while (const struct dirent* entry = ::readdir(listing))
        note_name(kept, entry->d_name, true);
    ::closedir(listing);
    return kept;
}

// The paths of the kept copies of `photo` among `kept`, in `folder`.
QStringList paths_of(const kept_names& kept, const QString& folder, const QString& photo)
{
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    QStringList paths;
    for (const QString& name : kept.value(photo))
        paths << prefix + name;
    return paths;
}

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

folder_stamp stamp_of(const struct stat& status)
{
    return {quint64(status.st_dev), quint64(status.st_ino), qint64(status.st_size), nanoseconds(status.st_mtim),
            nanoseconds(status.st_ctim)};
}

// Where the kernel does not tell of a folder's changes, a listing is used for
// as long as the folder's stamp stays as it was. A folder's times are kept to
// 2 seconds on FAT (to the second on exFAT through FUSE): names made within
// that long of a listing may leave the folder's times as they were. A listing
// is only kept for a folder that had been left alone for longer before it was
// listed.
constexpr qint64 quiet_before_listing_ns = 3 * qint64(1000000000);

struct stamped_listing
{
    folder_stamp stamp;
    kept_names kept;
};

#ifdef Q_OS_LINUX

// Where the kernel tells of every change of a folder's names, a listing is
// kept current with what it tells, from a watch begun before the folder was
// listed. A change told while the folder is listed may or may not be in what
// the listing finds; the last change told of a name is what holds.
struct watched_listing
{
    quint64 serial = 0;    // which listing of the folder this is
    bool complete = false; // false while the folder is listed
    kept_names kept;
    QHash<QByteArray, bool> changed_while_listed; // name -> whether it is there
};

// How many folders are watched at most: the kernel's watches are shared by
// every program of the user.
constexpr int most_watched_folders = 256;

folder_key key_of(const struct stat& status)
{
    return {quint64(status.st_dev), quint64(status.st_ino)};
}

#endif

struct known_listings
{
    QMutex mutex;
    QHash<QString, stamped_listing> stamped; // by the folder's path
#ifdef Q_OS_LINUX
    folder_change_watch watch{most_watched_folders};
    QHash<folder_key, watched_listing> watched;
    quint64 listings_begun = 0;

    // Brings the watched listings up to date with what the kernel told.
    void take_changes()
    {
        for (const folder_change_watch::change& change : watch.changes()) {
            if (change.kind == folder_change_watch::change::every_folder_dropped) {
                watched.clear();
                continue;
            }
            const auto listing = watched.find(change.folder);
            if (listing == watched.end())
                continue;
            if (change.kind == folder_change_watch::change::folder_dropped)
                watched.erase(listing);
            else if (listing->complete)
                note_name(listing->kept, change.name.constData(),
                          change.kind == folder_change_watch::change::name_made);
            else if (std::strstr(change.name.constData(), kept_copy_mark))
                listing->changed_while_listed.insert(change.name,
                                                     change.kind == folder_change_watch::change::name_made);
        }
    }
#endif

    // The kept copies of the photo `photo` in the folder at `folder`, which
    // is the one that `status` tells of, if a listing of it is still current.
    std::optional<QStringList> known(const QString& folder, const struct stat& status, const QString& photo)
    {
#ifdef Q_OS_LINUX
        // The kernel queued every change made before the caller's stat.
        take_changes();
        const auto listing = watched.constFind(key_of(status));
        if (listing != watched.cend() && listing->complete) {
            watch.used(listing.key());
            return paths_of(listing->kept, folder, photo);
        }
#endif
        const auto listing_by_stamp = stamped.constFind(folder);
        if (listing_by_stamp != stamped.cend() && listing_by_stamp->stamp == stamp_of(status))
            return paths_of(listing_by_stamp->kept, folder, photo);
        return std::nullopt;
    }
};

known_listings& listings()
{
    static known_listings kept;
    return kept;
}

// How a folder about to be listed is kept track of.
struct listing_road
{
    enum kind_type {
        watched, // by its watch: the listing is `serial`
        stamped, // by its stamp
        unkept   // not at all: a listing of it is kept or made already
    };
    kind_type kind = stamped;
    quint64 serial = 0;
};

#ifdef Q_OS_LINUX

// Watches the open folder `descriptor` with `status` if its changes can be
// watched, before it is listed.
listing_road road_for(int descriptor, const struct stat& status)
{
    if (!folder_change_watch::sees_every_change(descriptor))
        return {};
    known_listings& known = listings();
    QMutexLocker lock(&known.mutex);
    known.take_changes();
    const folder_key key = key_of(status);
    if (known.watched.contains(key))
        return {listing_road::unkept, 0};
    if (!known.watch.watch(descriptor, key))
        return {};
    watched_listing& listing = known.watched[key];
    listing.serial = ++known.listings_begun;
    return {listing_road::watched, listing.serial};
}

// Makes `kept`, the listing `serial` of the folder with `status`, the one
// kept current, with what changed while it was made; false when the folder's
// watch was dropped meanwhile.
bool keep_watched(const struct stat& status, quint64 serial, kept_names& kept)
{
    known_listings& known = listings();
    QMutexLocker lock(&known.mutex);
    known.take_changes();
    const auto listing = known.watched.find(key_of(status));
    if (listing == known.watched.end() || listing->serial != serial)
        return false;
    for (auto change = listing->changed_while_listed.cbegin(); change != listing->changed_while_listed.cend(); ++change)
        note_name(kept, change.key().constData(), change.value());
    listing->changed_while_listed.clear();
    listing->kept = kept;
    listing->complete = true;
    return true;
}

// Forgets the listing `serial` of the folder with `status`, which could not
// be made.
void forget_watched(const struct stat& status, quint64 serial)
{
    known_listings& known = listings();
    QMutexLocker lock(&known.mutex);
    const auto listing = known.watched.find(key_of(status));
    if (listing != known.watched.end() && listing->serial == serial)
        known.watched.erase(listing);
}

#else

listing_road road_for(int, const struct stat&)
{
    return {};
}

#endif

// Keeps `kept`, the listing of the folder at `folder` with `status` listed at
// `listed_at`, if its stamp will tell of changes made after it.
void keep_stamped(const QString& folder, const struct stat& status, const struct timespec& listed_at,
                  const kept_names& kept)
{
    const folder_stamp stamp = stamp_of(status);
    known_listings& known = listings();
    QMutexLocker lock(&known.mutex);
    if (stamp.modified_ns <= nanoseconds(listed_at) - quiet_before_listing_ns
        && stamp.status_changed_ns <= nanoseconds(listed_at) - quiet_before_listing_ns)
        known.stamped.insert(folder, {stamp, kept});
    else
        known.stamped.remove(folder);
}

} // namespace

QStringList kept_copies_beside(const QString& photo)
{
    const QFileInfo info(photo);
    const QString folder = info.path();
    const QByteArray encoded = QFile::encodeName(folder);
    struct timespec now = {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    struct stat status = {};
    if (::stat(encoded.constData(), &status) != 0)
        return {};
    {
        QMutexLocker lock(&listings().mutex);
        if (std::optional<QStringList> known = listings().known(folder, status, info.fileName()))
            return *known;
    }

    // The folder is listed through one open descriptor: its watch, its
    // stamp and its names are those of one folder.
    const int descriptor = ::open(encoded.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return {};
    if (::fstat(descriptor, &status) != 0) {
        ::close(descriptor);
        return {};
    }
    const listing_road road = road_for(descriptor, status);
    std::optional<kept_names> kept = list_kept_copies(descriptor);
#ifdef Q_OS_LINUX
    if (road.kind == listing_road::watched) {
        if (!kept)
            forget_watched(status, road.serial);
        else
            keep_watched(status, road.serial, *kept);
    }
#endif
    if (!kept)
        return {};
    if (road.kind == listing_road::stamped)
        keep_stamped(folder, status, now, *kept);
    return paths_of(*kept, folder, info.fileName());
}

} // namespace orv
