#pragma once

// A fixed set of worker threads that run queued tasks in the order they were
// queued. Idle workers sleep on a condition variable (and look at their stop
// flags at least once a second). Destroying the pool wakes them, runs every
// task still queued, then joins the workers.

#include "orv/thread.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace orv {

template <typename T = void>
class thread_pool;

template <>
class thread_pool<void>
{
public:
    using task = std::function<void(orv::thread&)>;

    // Starts n workers at once (none when n is below 1).
    explicit thread_pool(int n);
    ~thread_pool();

    thread_pool(thread_pool const&) = delete;
    thread_pool& operator=(thread_pool const&) = delete;

    // Queues a copy of the task and wakes one worker. The task must not throw.
    void enqueue(task const& t);

    // Adds one more worker that starts at once. Not thread-safe against
    // other changes of workers.
    void add_worker();

    // True while tasks are queued or running.
    bool busy();

    std::vector<std::unique_ptr<orv::thread_wait>> workers;
    std::deque<task> tasks;
    std::mutex mutex;
    std::atomic<bool> stop{false};
    std::condition_variable condition;
    // Tasks taken from the queue and not yet finished.
    std::atomic<int64_t> active{0};

private:
    void worker_loop(orv::thread& worker);
};

} // namespace orv
