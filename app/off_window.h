#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QProgressDialog;

namespace orv {
class disk_call_watch;
}

// Runs `work` on a thread of its own while the calling thread (the window's)
// goes on handling every event but user input: a disk that does not answer
// then holds that thread, not the window, and a request to quit is still
// taken. `work` notes its calls on a file's disk in the watch it is given;
// once one goes unanswered for a few seconds, `progress` (when given) shows,
// naming the file (as the bridge's waits do), and user input goes through, so
// that Ctrl+Q or closing the window quits. Returns false when the application
// quits before `work` ends; `work` then finishes, or hangs, on its own and
// must own whatever it touches.
bool wait_off_window(std::function<void(orv::disk_call_watch&)> work, QProgressDialog* progress);

// `work`'s result, computed off the window's thread as above; nothing when
// the application quits first.
template <typename Result>
std::optional<Result> off_window(std::function<Result(orv::disk_call_watch&)> work, QProgressDialog* progress)
{
    const auto result = std::make_shared<std::optional<Result>>();
    if (!wait_off_window([result, work = std::move(work)](orv::disk_call_watch& calls) { *result = work(calls); },
                         progress))
        return std::nullopt;
    return std::move(*result);
}
