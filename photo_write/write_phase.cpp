/*
 * Ties each thread to the write_phase it works on through a thread-local pointer that in_hand sets
 * and clears, so code deep in a write can mark steps and the kept name without being handed the
 * phase.
 */
#include "photo_write/write_phase.h"

namespace orv {

namespace {

// The write this thread works on; null outside one.
thread_local std::shared_ptr<write_phase> phase_of_this_thread;

std::atomic<void (*)(write_phase::step)> step_watcher{nullptr};

} // namespace

write_phase::in_hand::in_hand(std::shared_ptr<write_phase> phase)
{
    phase_of_this_thread = std::move(phase);
}

write_phase::in_hand::~in_hand()
{
    phase_of_this_thread.reset();
}

void write_phase::reached(step reached)
{
    // Outside an in_hand nothing is marked and the watcher is not called.
    if (!phase_of_this_thread)
        return;
    phase_of_this_thread->set(reached);
    if (void (*const watcher)(step) = step_watcher.load())
        watcher(reached);
}

void write_phase::watch_steps(void (*watcher)(step reached))
{
    step_watcher.store(watcher);
}

QString write_phase::kept_copy() const
{
    QMutexLocker lock(&kept_mutex);
    return kept;
}

void write_phase::kept_as(const QString& name)
{
    if (!phase_of_this_thread)
        return;
    QMutexLocker lock(&phase_of_this_thread->kept_mutex);
    phase_of_this_thread->kept = name;
}

} // namespace orv
