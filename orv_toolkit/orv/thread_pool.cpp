/*
 * Runs queued tasks on worker threads that share one mutex-guarded deque, condition variable, stop
 * flag and running count. enqueue pushes under the lock and wakes one worker. Each worker pops
 * from the front, runs the task with the lock released, then sleeps until more tasks arrive, the
 * pool stops, or a second passes.
 */
#include "orv/thread_pool.h"

#include <chrono>

namespace orv {

thread_pool<void>::thread_pool(int n)
{
    // A count below 1 leaves the pool without workers until add_worker is called.
    if (n < 1)
        return;
    workers.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        add_worker();
}

thread_pool<void>::~thread_pool()
{
    // Workers finish the queue first, then see the flag and end.
    {
        std::lock_guard<std::mutex> lock(mutex);
        stop = true;
    }
    condition.notify_all();
    while (!workers.empty())
        workers.pop_back(); // joins, last worker first
}

void thread_pool<void>::enqueue(task const& t)
{
    std::lock_guard<std::mutex> lock(mutex);
    tasks.push_back(t);
    condition.notify_one();
}

void thread_pool<void>::add_worker()
{
    workers.push_back(std::make_unique<orv::thread_wait>(
        [this](orv::thread& worker) { worker_loop(worker); }));
}

bool thread_pool<void>::busy()
{
    std::lock_guard<std::mutex> lock(mutex);
    return !tasks.empty() || active != 0;
}

void thread_pool<void>::worker_loop(orv::thread& worker)
{
    if (worker.stop)
        return;
    for (;;) {
        std::unique_lock<std::mutex> lock(mutex);
        if (!tasks.empty()) {
            // Counted before the pop and under the same lock, so busy() never sees an empty queue
            // while this task is not yet counted.
            ++active;
            task current = tasks.front();
            tasks.pop_front();
            lock.unlock();
            current(worker);
            --active;
        } else {
            lock.unlock();
            if (stop)
                return;
        }

        lock.lock();
        condition.wait_for(lock, std::chrono::seconds(1), [this] { return !tasks.empty() || stop; });
        lock.unlock();

        if (worker.stop)
            return;
    }
}

} // namespace orv
