/*
 * Holds one process-wide bridge_times behind a mutex: current returns a copy taken under the lock,
 * and set_for_tests replaces it under the same lock.
 */
#include "exiftool/bridge_times.h"

#include <QMutex>

namespace orv {

namespace {

QMutex& times_mutex()
{
    static QMutex mutex;
    return mutex;
}

bridge_times& times_in_force()
{
    // Holds the member defaults until set_for_tests replaces them.
    static bridge_times times;
    return times;
}

} // namespace

bridge_times bridge_times::current()
{
    QMutexLocker lock(&times_mutex());
    return times_in_force();
}

void bridge_times::set_for_tests(const bridge_times& times)
{
    QMutexLocker lock(&times_mutex());
    times_in_force() = times;
}

} // namespace orv
