/*
 * Saves the current bridge times, installs a copy in which only the chosen fields are shortened,
 * and puts the saved times back when the instance ends.
 */
#include "support/shortened_bridge_times.h"

namespace test_support {

shortened_bridge_times::shortened_bridge_times(which shortened)
    : before(orv::bridge_times::current())
{
    // Fields that were not chosen keep their current values.
    orv::bridge_times times = before;
    if (shortened.notice)
        times.unanswered_after_ms = unanswered_after_ms;
    if (shortened.worker_end)
        times.worker_end_wait_ms = worker_end_wait_ms;
    if (shortened.write_grace)
        times.write_quit_grace_ms = write_quit_grace_ms;
    orv::bridge_times::set_for_tests(times);
}

shortened_bridge_times::~shortened_bridge_times()
{
    orv::bridge_times::set_for_tests(before);
}

} // namespace test_support
