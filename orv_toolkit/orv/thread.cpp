#include "orv/thread.h"

#include <mutex>

namespace orv {

namespace {

uint32_t next_thread_id()
{
    static std::mutex counter_mutex;
    static uint32_t counter = 0;
    std::lock_guard<std::mutex> lock(counter_mutex);
    return ++counter;
}

} // namespace

thread::thread()
    : id(next_thread_id())
{
}

thread::thread(work_function const& function)
    : thread()
{
    start(function);
}

// Destructors are noexcept: a callback that throws ends the process.
thread::~thread()
{
    for (auto const& callback : on_stop)
        callback();
    for (auto const& callback : on_stop_with_thread)
        callback(*this);
    stop = true;
    join_if_joinable();
}

void thread::start(work_function const& function)
{
    // A std::thread that is still joinable must not be replaced: wait for the
    // previous run to end first. A run that starts its own successor (from a
    // finish callback) cannot join itself; it lets its thread go instead.
    if (handle && handle->joinable()) {
        if (handle->get_id() == std::this_thread::get_id())
            handle->detach();
        else
            handle->join();
    }
    finished = false;
    stop = false;
    work = function;
    handle = std::make_shared<std::thread>(&thread::do_work, this);
}

void thread::join_if_joinable()
{
    if (handle && handle->joinable())
        handle->join();
}

void thread::do_work()
{
    work(*this);
    work = nullptr;
    finished = true;
    stop = true;
    for (auto const& callback : on_finish)
        callback();
    for (auto const& callback : on_finish_with_thread)
        callback(*this);
}

thread_wait::~thread_wait()
{
    join_if_joinable();
}

} // namespace orv
