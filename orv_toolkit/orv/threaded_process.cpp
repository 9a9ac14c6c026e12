/*
 * Splits a rectangle into strips and runs a callback on each strip on one process-wide pool, then
 * waits until that pool is idle. A second mutex, held for the whole call, lets only one call run
 * at a time. The pool is grown to the strip count and never shrunk.
 */
#include "orv/threaded_process.h"

#include "orv/global_storage.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <thread>

namespace orv {

thread_pool<void> image_threaded_process_threads(4);
std::mutex image_threaded_process_threads_mutex;

namespace {

int resolve_strip_count(int count)
{
    if (count < 1) {
        using int_storage = global_storage<std::string, int>;
        count = int_storage::get("custom_core_count", static_cast<int>(std::thread::hardware_concurrency()));
    }
    // A stored count of 0 or less, or an unknown hardware count, still
    // needs one strip.
    return std::max(count, 1);
}

// Queues func for the strip with the given inclusive corners; an empty
// strip is skipped when the task runs.
void queue_strip(std::function<void(QRect)> const& func, int left, int top, int right, int bottom)
{
    image_threaded_process_threads.enqueue([func, left, top, right, bottom](orv::thread&) {
        if (left <= right && top <= bottom)
            func(QRect(QPoint(left, top), QPoint(right, bottom)));
    });
}

} // namespace

void threaded_process(QRect rect, std::function<void(QRect)> func, bool by_columns, int count)
{
    count = resolve_strip_count(count);

    std::lock_guard<std::mutex> call_lock(image_threaded_process_threads_mutex);
    auto& pool = image_threaded_process_threads;
    while (pool.workers.size() < static_cast<size_t>(count))
        pool.add_worker();

    const int width = rect.right() - rect.left() + 1;
    const int height = rect.bottom() - rect.top() + 1;
    const int extent = by_columns ? width : height;
    int offset = by_columns ? rect.left() : rect.top();

    if (count != 1) {
        // Every strip but the last is step wide, and the last takes the rest. Width 100 in 3
        // strips gives step 33: columns 0–32, 33–65 and 66–99. With fewer columns than strips,
        // step is 0, so the first strips are empty and skipped, and the last strip holds
        // everything.
        const int step = extent / count;
        for (int i = 0; i < count - 1; ++i) {
            if (by_columns)
                queue_strip(func, offset, rect.top(), offset + step - 1, rect.bottom());
            else
                queue_strip(func, rect.left(), offset, rect.right(), offset + step - 1);
            offset += step;
        }
    }
    if (by_columns)
        queue_strip(func, offset, rect.top(), rect.left() + width - 1, rect.bottom());
    else
        queue_strip(func, rect.left(), offset, rect.right(), rect.top() + height - 1);

    // Polls every 100 microseconds. busy() counts every task in the pool, not just the ones this
    // call queued.
    while (pool.busy())
        std::this_thread::sleep_for(std::chrono::microseconds(100));
}

} // namespace orv
