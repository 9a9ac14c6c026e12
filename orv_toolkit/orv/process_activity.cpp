/*
 * Keeps a process-wide, mutex-guarded list of running activities. begin appends a shared record
 * and returns it as the token, end removes every entry equal to it, and running_reasons copies the
 * reasons in start order.
 */
#include "orv/process_activity.h"

#include <QMutex>
#include <QMutexLocker>

#include <algorithm>
#include <vector>

namespace orv::process_activity {

namespace {

struct registry
{
    QMutex mutex;
    std::vector<token> running;
};

registry& activities()
{
    static registry instance;
    return instance;
}

} // namespace

token begin(std::uint64_t options, const QString& reason)
{
    auto activity = std::make_shared<const record>(record{options, reason});
    registry& r = activities();
    QMutexLocker lock(&r.mutex);
    r.running.push_back(activity);
    return activity;
}

void end(const token& activity)
{
    if (!activity)
        return;
    registry& r = activities();
    QMutexLocker lock(&r.mutex);
    // Tokens compare by pointer, so only the token begin returned removes its record; an already
    // ended token changes nothing.
    r.running.erase(std::remove(r.running.begin(), r.running.end(), activity), r.running.end());
}

QStringList running_reasons()
{
    registry& r = activities();
    QMutexLocker lock(&r.mutex);
    QStringList reasons;
    for (const token& activity : r.running)
        reasons << activity->reason;
    return reasons;
}

} // namespace orv::process_activity
