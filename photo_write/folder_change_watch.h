#pragma once

#include <QtGlobal>

#ifdef Q_OS_LINUX

#include <QByteArray>
#include <QHash>
#include <QVector>

struct inotify_event;

namespace orv {

// A folder as its file system knows it, whatever path leads to it.
struct folder_key
{
    quint64 device = 0;
    quint64 inode = 0;

    bool operator==(const folder_key& other) const { return device == other.device && inode == other.inode; }
};

inline uint qHash(const folder_key& key, uint seed = 0)
{
    return ::qHash(qMakePair(key.device, key.inode), seed);
}

// The names made, renamed and removed in folders, as this machine's kernel
// tells of them (inotify): what keeps a listing of a folder current without
// listing it again. The kernel queues a change within the very call that
// makes it, so changes() returns every change that a call completed before
// it began, whichever program or user made it. Watches at most
// `most_folders` folders, giving up the one used least lately for another.
// Not safe from several threads at once: its owner keeps them apart.
class folder_change_watch
{
public:
    struct change
    {
        enum kind_type {
            name_made,            // made in the folder or renamed into it
            name_removed,         // removed from the folder or renamed away
            folder_dropped,       // no longer watched (removed, moved, given up)
            every_folder_dropped, // changes were lost, of any folder
        };
        kind_type kind;
        folder_key folder;  // but for every_folder_dropped
        QByteArray name;    // for name_made and name_removed
    };

    explicit folder_change_watch(int most_folders);
    ~folder_change_watch();
    folder_change_watch(const folder_change_watch&) = delete;
    folder_change_watch& operator=(const folder_change_watch&) = delete;

    // Whether every change of the names in the open folder `descriptor`
    // passes through this machine's kernel: a local disk, not a network share
    // nor a FUSE file system, whose changes may come from elsewhere.
    static bool sees_every_change(int descriptor);

    // Watches the open folder `descriptor`, which is `folder`, from now on
    // (or goes on watching it); whether it does: the kernel's limits may
    // stand in the way. May give up another folder, which changes() tells.
    bool watch(int descriptor, const folder_key& folder);
    // Notes that `folder` was used: it is kept longer than those that were
    // not.
    void used(const folder_key& folder);
    // What changed in the watched folders since the last call, in order.
    QVector<change> changes();

private:
    struct watched
    {
        int descriptor;
        quint64 last_used;
    };

    void stop_watching(folder_key folder, QVector<change>& told);
    void tell(const inotify_event& event, QVector<change>& told);

    int most_folders;
    int instance = -1;
    quint64 uses = 0;
    QHash<folder_key, watched> by_folder;
    QHash<int, folder_key> by_descriptor;
    // Folders given up since the last changes().
    QVector<change> given_up;
};

} // namespace orv

#endif
