#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

// Process activities: the process declares that it is doing work that must
// not be throttled while it is out of view, each activity begun with options
// and a reason and ended by its token. Linux has no such throttling of
// background applications, so here an activity is a record in a process-wide
// list that lasts from begin to end (or to process exit); the list can be
// inspected for diagnostics.
namespace orv::process_activity {

enum options : std::uint64_t {
    user_initiated_allowing_idle_system_sleep = 0xEFFFFFULL,
    background = 0xFFULL,
};

struct record
{
    std::uint64_t options;
    QString reason;
};

// Held by whoever began the activity; empty when none is held.
using token = std::shared_ptr<const record>;

token begin(std::uint64_t options, const QString& reason);
void end(const token& activity);

// The reasons of all running activities, oldest first.
QStringList running_reasons();

} // namespace orv::process_activity
