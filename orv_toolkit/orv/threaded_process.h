#pragma once

// The process-wide image pool and the strip processor that runs on it.

#include "orv/thread_pool.h"

#include <QRect>

#include <functional>
#include <mutex>

namespace orv {

// Built with 4 workers before main runs; joined at exit.
extern thread_pool<void> image_threaded_process_threads;
// Held by threaded_process for the whole of each call.
extern std::mutex image_threaded_process_threads_mutex;

// Cuts rect (inclusive corners) into count strips of columns (by_columns) or
// rows and calls func once per non-empty strip on the image pool; returns
// when every strip is done. The remainder of the cut goes to the last strip.
// A count below 1 means the stored "custom_core_count", else the number of
// hardware threads. func runs on several threads at once and must not call
// threaded_process itself.
void threaded_process(QRect rect, std::function<void(QRect)> func, bool by_columns, int count);

} // namespace orv
