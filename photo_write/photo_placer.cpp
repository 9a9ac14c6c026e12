#include "photo_write/photo_placer.h"

#include "photo_write/disk_call_watch.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>

#include <pthread.h>

namespace orv {

namespace {

// How often a wait for placements to end looks whether those left wait for
// their disk.
constexpr std::chrono::milliseconds look_interval(50);

struct placement
{
    in_place_write write;
    std::shared_ptr<write_phase> phase;
    photo_placer::report done;
};

// One thread's share of the work: one photo at a time.
struct lane
{
    std::optional<placement> next; // handed over, not begun yet
    QString photo;                 // from the hand-over until the placement has ended
    disk_call_watch watch;         // the call on the photo that the thread is in
    int generation = 0;            // the lane's thread of another generation ends
};

} // namespace

// What the placer's threads share with it. A thread keeps it for as long as
// it runs, also once the placer has let go of it (finish()).
struct photo_placer::shared
{
    explicit shared(std::function<void()> ended)
        : ended(std::move(ended))
    {
    }

    std::mutex mutex;
    std::condition_variable wake;      // a lane was handed a placement, or its thread is to end
    std::condition_variable one_ended; // a placement ended
    std::array<lane, max_in_flight> lanes;
    const std::function<void()> ended;
};

namespace {

in_place_write::outcome put_in_place(lane& mine, const placement& work)
{
    const disk_call_watch::call call(mine.watch, work.write.photo());
    const write_phase::in_hand phase(work.phase);
    return work.write.put_in_place();
}

} // namespace

photo_placer::photo_placer(std::function<void()> ended)
    : state(std::make_shared<shared>(std::move(ended)))
{
}

photo_placer::~photo_placer()
{
    finish(0, 0);
}

bool photo_placer::has_room() const
{
    std::lock_guard<std::mutex> lock(state->mutex);
    for (const lane& each : state->lanes) {
        if (each.photo.isEmpty())
            return true;
    }
    return false;
}

bool photo_placer::placing(const QString& photo) const
{
    std::lock_guard<std::mutex> lock(state->mutex);
    for (const lane& each : state->lanes) {
        if (!each.photo.isEmpty() && each.photo == photo)
            return true;
    }
    return false;
}

void photo_placer::place(const in_place_write& write, std::shared_ptr<write_phase> phase, report done)
{
    std::unique_lock<std::mutex> lock(state->mutex);
    for (int index = 0; index < max_in_flight; ++index) {
        lane& free = state->lanes[size_t(index)];
        if (!free.photo.isEmpty())
            continue;
        free.photo = write.photo();
        free.next.emplace(placement{write, std::move(phase), std::move(done)});
        if (!threads[size_t(index)].joinable())
            threads[size_t(index)] = std::thread(run_lane, state, index, free.generation);
        lock.unlock();
        state->wake.notify_all();
        return;
    }
    lock.unlock();
    // Handed more than it has room for: the photo is put in place all the
    // same, on the calling thread.
    lane spare;
    const placement work{write, std::move(phase), std::move(done)};
    work.done(put_in_place(spare, work));
}

QString photo_placer::unanswered_for(int ms) const
{
    std::lock_guard<std::mutex> lock(state->mutex);
    for (const lane& each : state->lanes) {
        const QString held = each.watch.unanswered_for(ms);
        if (!held.isEmpty())
            return held;
    }
    return {};
}

bool photo_placer::unanswered(const QString& photo, int ms) const
{
    std::lock_guard<std::mutex> lock(state->mutex);
    for (const lane& each : state->lanes) {
        if (each.watch.unanswered_for(ms) == photo && !photo.isEmpty())
            return true;
    }
    return false;
}

bool photo_placer::settled(int held_ms) const
{
    for (const lane& each : state->lanes) {
        if (!each.photo.isEmpty() && (each.next || each.watch.unanswered_for(held_ms).isEmpty()))
            return false;
    }
    return true;
}

void photo_placer::finish(int held_ms, int max_wait_ms)
{
    std::array<bool, max_in_flight> idle{};
    {
        std::unique_lock<std::mutex> lock(state->mutex);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(max_wait_ms);
        while (!settled(held_ms) && std::chrono::steady_clock::now() < deadline)
            state->one_ended.wait_until(lock, std::min(deadline, std::chrono::steady_clock::now() + look_interval));
        for (size_t index = 0; index < idle.size(); ++index) {
            lane& each = state->lanes[index];
            ++each.generation;
            idle[index] = each.photo.isEmpty();
        }
    }
    state->wake.notify_all();
    // An idle thread ends at once; one whose disk holds it is let go of: it
    // ends once its placement has, and its lane takes a new thread for the
    // next photo after that.
    for (size_t index = 0; index < threads.size(); ++index) {
        if (!threads[index].joinable())
            continue;
        if (idle[index])
            threads[index].join();
        else
            threads[index].detach();
    }
}

void photo_placer::run_lane(std::shared_ptr<shared> state, int index, int generation)
{
    // Named for the system's tools (top, perf, a debugger).
    ::pthread_setname_np(::pthread_self(), "Photo placer");
    lane& mine = state->lanes[size_t(index)];
    std::unique_lock<std::mutex> lock(state->mutex);
    for (;;) {
        // A placement handed over is put in place, whichever thread of the
        // lane takes it.
        state->wake.wait(lock, [&] { return mine.next || mine.generation != generation; });
        if (!mine.next)
            return;
        const placement work = std::move(*mine.next);
        mine.next.reset();
        lock.unlock();
        work.done(put_in_place(mine, work));
        lock.lock();
        mine.photo.clear();
        lock.unlock();
        state->one_ended.notify_all();
        if (state->ended)
            state->ended();
        lock.lock();
    }
}

} // namespace orv
