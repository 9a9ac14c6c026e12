/*
 * Each call notes its path and start time under the watch's mutex while it lasts; unanswered_for
 * returns that path only once the call has run longer than ms.
 */
#include "exiftool/disk_call_watch.h"

namespace orv {

disk_call_watch::call::call(disk_call_watch& watch, const QString& path)
    : watch(watch)
{
    QMutexLocker lock(&watch.mutex);
    watch.path = path;
    watch.since.start();
}

disk_call_watch::call::~call()
{
    QMutexLocker lock(&watch.mutex);
    watch.path.clear();
    watch.since.invalidate();
}

QString disk_call_watch::unanswered_for(int ms) const
{
    QMutexLocker lock(&mutex);
    if (path.isEmpty() || !since.isValid() || !since.hasExpired(ms))
        return {};
    return path;
}

} // namespace orv
