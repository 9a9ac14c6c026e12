/*
 * Tracks one file-system call per watch. A call object sets the path, starts the timer and binds
 * the watch to its thread, and its destructor clears all three. Other threads poll the watch under
 * its mutex.
 */
#include "photo_write/disk_call_watch.h"

namespace orv {

namespace {

// The watch of the call this thread is in; null outside one.
thread_local disk_call_watch* watch_of_this_thread = nullptr;

} // namespace

disk_call_watch::call::call(disk_call_watch& watch, const QString& path)
    : watch(watch)
{
    QMutexLocker lock(&watch.mutex);
    watch.path = path;
    watch.since.start();
    watch.given_up = false;
    watch_of_this_thread = &watch;
}

disk_call_watch::call::~call()
{
    QMutexLocker lock(&watch.mutex);
    watch.path.clear();
    watch.since.invalidate();
    watch.given_up = false;
    watch_of_this_thread = nullptr;
}

void disk_call_watch::disk_answered()
{
    disk_call_watch* const watch = watch_of_this_thread;
    if (!watch)
        return;
    QMutexLocker lock(&watch->mutex);
    // Once the call ends the timer is invalid, so a late answer does not restart it.
    if (watch->since.isValid())
        watch->since.start();
}

void disk_call_watch::give_up(const QString& given_up_path)
{
    QMutexLocker lock(&mutex);
    // A give-up meant for a call that has ended, or for another path, leaves the current call
    // unmarked.
    if (!path.isEmpty() && path == given_up_path)
        given_up = true;
}

QString disk_call_watch::given_up_on() const
{
    QMutexLocker lock(&mutex);
    return given_up ? path : QString();
}

QString disk_call_watch::unanswered_for(int ms) const
{
    QMutexLocker lock(&mutex);
    if (path.isEmpty() || !since.isValid() || !since.hasExpired(ms))
        return {};
    return path;
}

} // namespace orv
