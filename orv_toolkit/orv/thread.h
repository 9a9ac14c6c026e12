#pragma once

// A thread object that runs one work function on its own std::thread and
// carries stop and finish notifications. orv::thread_wait is the variant
// that joins its thread before anything else when it is destroyed.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace orv {

class thread
{
public:
    using work_function = std::function<void(orv::thread&)>;

    // Not started; finished is true until the first start.
    thread();
    // Starts at once with the given work function.
    explicit thread(work_function const& function);
    // Calls the stop callbacks, sets stop and joins the running thread.
    ~thread();

    thread(thread const&) = delete;
    thread& operator=(thread const&) = delete;

    // Runs the function on a new std::thread. A previous run is joined first
    // (waiting for it when it has not finished yet).
    void start(work_function const& function);

    std::shared_ptr<std::thread> handle;
    // Process-wide number: 1 for the first thread object, then 2, 3, ...
    uint32_t id = 0;
    std::atomic<bool> finished{true};
    // Polled by work functions; also set once the work has returned.
    std::atomic<bool> stop{false};
    std::vector<std::function<void()>> on_stop;
    std::vector<std::function<void(orv::thread&)>> on_stop_with_thread;
    std::vector<std::function<void()>> on_finish;
    std::vector<std::function<void(orv::thread&)>> on_finish_with_thread;
    work_function work;

protected:
    void join_if_joinable();

private:
    void do_work();
};

class thread_wait : public thread
{
public:
    using thread::thread;
    // Joins first, so a worker owned this way must end by itself: its stop
    // flag is only set after the join.
    virtual ~thread_wait();
};

} // namespace orv
