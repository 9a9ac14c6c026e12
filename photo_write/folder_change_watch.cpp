/*
 * Keeps one inotify instance, opened on the first watch, and two hashes. One maps each watched
 * folder to its watch number and last use, and the other maps each watch number back to its
 * folder. watch() adds a watch through the open descriptor, giving up the least recently used
 * folder when at the limit. changes() first hands over the folders given up since the last call,
 * then drains the kernel's queue without blocking. tell() turns each event into a change, and
 * stop_watching() keeps both hashes in step whenever a folder goes.
 */
#include "photo_write/folder_change_watch.h"

#ifdef Q_OS_LINUX

#include <linux/magic.h>
#include <sys/inotify.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace orv {

namespace {

// The file systems whose folders change only through this machine's kernel.
// vfat and msdos share one magic number.
constexpr quint32 ntfs3_magic = 0x7366746e;
// Compared against statfs's f_type. A file system that is not listed, such as NFS or FUSE, is
// reported as not seeing every change.
constexpr quint32 local_file_systems[] = {
    EXT4_SUPER_MAGIC, XFS_SUPER_MAGIC,   BTRFS_SUPER_MAGIC, TMPFS_MAGIC,           F2FS_SUPER_MAGIC,
    MSDOS_SUPER_MAGIC, EXFAT_SUPER_MAGIC, ntfs3_magic,       OVERLAYFS_SUPER_MAGIC,
};

// What is watched in a folder: its names, and the folder itself going away.
constexpr quint32 watched_events =
    IN_CREATE | IN_MOVED_TO | IN_DELETE | IN_MOVED_FROM | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

} // namespace

folder_change_watch::folder_change_watch(int most_folders) : most_folders(most_folders) {}

folder_change_watch::~folder_change_watch()
{
    if (instance >= 0)
        ::close(instance);
}

bool folder_change_watch::sees_every_change(int descriptor)
{
    struct statfs file_system = {};
    if (::fstatfs(descriptor, &file_system) != 0)
        return false;
    for (const quint32 local : local_file_systems) {
        if (quint32(file_system.f_type) == local)
            return true;
    }
    return false;
}

bool folder_change_watch::watch(int descriptor, const folder_key& folder)
{
    if (by_folder.contains(folder)) {
        used(folder);
        return true;
    }
    if (instance < 0)
        instance = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (instance < 0)
        return false;
    // With most_folders 2, A last used at 1 and B at 2, watching C gives up A. That drop is queued
    // in given_up for the next changes().
    if (by_folder.size() >= most_folders) {
        auto least = by_folder.cbegin();
        for (auto it = by_folder.cbegin(); it != by_folder.cend(); ++it) {
            if (it->last_used < least->last_used)
                least = it;
        }
        stop_watching(least.key(), given_up);
    }
    // Through the open folder, so that the watch is on the very folder that
    // its owner lists, whatever the path leads to meanwhile.
    char path[64];
    std::snprintf(path, sizeof path, "/proc/self/fd/%d", descriptor);
    const int watch_descriptor = ::inotify_add_watch(instance, path, watched_events);
    if (watch_descriptor < 0)
        return false;
    // The kernel gives a folder watched already the same number.
    if (const auto other = by_descriptor.constFind(watch_descriptor); other != by_descriptor.cend())
        stop_watching(*other, given_up);
    by_descriptor.insert(watch_descriptor, folder);
    by_folder.insert(folder, {watch_descriptor, ++uses});
    return true;
}

void folder_change_watch::used(const folder_key& folder)
{
    const auto known = by_folder.find(folder);
    if (known != by_folder.end())
        known->last_used = ++uses;
}

QVector<folder_change_watch::change> folder_change_watch::changes()
{
    QVector<change> told;
    // Folders given up by watch() are told before the kernel's events, and given_up is left empty
    // for the next call.
    told.swap(given_up);
    if (instance < 0)
        return told;
    alignas(inotify_event) char buffer[64 * 1024];
    for (;;) {
        const ssize_t length = ::read(instance, buffer, sizeof buffer);
        if (length < 0 && errno == EINTR)
            continue;
        // Any read error other than an empty queue means events may be lost, so every listing must
        // be taken as stale.
        if (length < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            told.append({change::every_folder_dropped, {}, {}});
        if (length <= 0)
            return told;
        for (qint64 at = 0; at < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            tell(*event, told);
            // Each record is the fixed header followed by len bytes of name, padded with zeros.
            at += qint64(sizeof(inotify_event)) + event->len;
        }
    }
}

void folder_change_watch::stop_watching(folder_key folder, QVector<change>& told)
{
    const auto known = by_folder.constFind(folder);
    if (known == by_folder.cend())
        return;
    // Gone already when the kernel dropped the watch itself.
    ::inotify_rm_watch(instance, known->descriptor);
    // Removing the folder from both hashes keeps them one-to-one, which tell() relies on to find a
    // folder by its watch number.
    by_descriptor.remove(known->descriptor);
    by_folder.erase(known);
    told.append({change::folder_dropped, folder, {}});
}

void folder_change_watch::tell(const inotify_event& event, QVector<change>& told)
{
    if (event.mask & IN_Q_OVERFLOW) {
        told.append({change::every_folder_dropped, {}, {}});
        return;
    }
    // Nothing more of a watch given up.
    const auto known = by_descriptor.constFind(event.wd);
    if (known == by_descriptor.cend())
        return;
    const folder_key folder = *known;
    // IN_IGNORED follows any removed watch, including one removed by stop_watching. By then that
    // number is already gone from by_descriptor, so the event is dropped above.
    if (event.mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT))
        stop_watching(folder, told);
    else if (event.mask & (IN_CREATE | IN_MOVED_TO))
        told.append({change::name_made, folder, QByteArray(event.name, int(::strnlen(event.name, event.len)))});
    else if (event.mask & (IN_DELETE | IN_MOVED_FROM))
        told.append({change::name_removed, folder, QByteArray(event.name, int(::strnlen(event.name, event.len)))});
}

} // namespace orv

#endif
