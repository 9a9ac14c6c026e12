// Leaves tasks queued on the global image pool when main returns: the pool
// must run every one of them while the process exits, then end cleanly.

#include "orv/threaded_process.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

std::atomic<bool> main_returned{false};

} // namespace

int main(int argc, char** argv)
{
    const int task_count = argc > 1 ? std::atoi(argv[1]) : 10;
    auto& pool = orv::image_threaded_process_threads;

    // One gate per worker holds every worker until main returns, so the
    // numbered tasks are certainly still queued then.
    for (size_t i = 0; i < pool.workers.size(); ++i) {
        pool.enqueue([](orv::thread&) {
            while (!main_returned)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
    }
    for (int i = 0; i < task_count; ++i) {
        pool.enqueue([i](orv::thread&) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            std::printf("task %d\n", i);
            std::fflush(stdout);
        });
    }
    std::printf("main returns\n");
    std::fflush(stdout);
    main_returned = true;
    return 0;
}
