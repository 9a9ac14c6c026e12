#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <utility>

// Runs `work` on a thread of its own while the calling thread (the window's)
// goes on handling every event but user input: a disk that does not answer
// then holds that thread, not the window, and a request to quit is still
// taken. Returns false when the application quits before `work` ends; `work`
// then finishes, or hangs, on its own and must own whatever it touches.
bool wait_off_window(std::function<void()> work);

// `work`'s result, computed off the window's thread as above; nothing when
// the application quits first.
template <typename Result>
std::optional<Result> off_window(std::function<Result()> work)
{
    const auto result = std::make_shared<std::optional<Result>>();
    if (!wait_off_window([result, work = std::move(work)] { *result = work(); }))
        return std::nullopt;
    return std::move(*result);
}
