#pragma once

#include "photo_write/in_place_write.h"
#include "photo_write/write_phase.h"

#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <thread>

namespace orv {

// Puts the new versions that ExifTool has written in place of their photos
// (in_place_write::put_in_place), off the thread that speaks with ExifTool,
// so that ExifTool writes the next photos while the disk flushes the ones
// before. At most max_in_flight photos are put in place at once, each on a
// thread of its own, step after step in the order put_in_place() takes them,
// on that photo alone: a power cut leaves each of them as put_in_place()
// promises. A disk that does not answer holds the photo it is in and its
// thread, no other. Its member functions are for the one thread that owns
// it; the placements report on their own threads.
class photo_placer
{
public:
    // Photos that are put in place at once, at most.
    static constexpr int max_in_flight = 4;

    // What a placement hands its outcome to, on its own thread.
    using report = std::function<void(const in_place_write::outcome&)>;

    // `ended` runs on a placement's thread each time a placement has ended
    // (after its report), once its photo may be written again.
    explicit photo_placer(std::function<void()> ended);
    // Lets go of the placements in flight at once (finish(0, 0)).
    ~photo_placer();
    photo_placer(const photo_placer&) = delete;
    photo_placer& operator=(const photo_placer&) = delete;

    // Whether one more photo may be put in place now.
    bool has_room() const;
    // Whether `photo` is being put in place: nothing may read or write it
    // until its placement has ended.
    bool placing(const QString& photo) const;
    // Puts `write` in place on a thread of its own, marking its steps on
    // `phase` (when given), and hands the outcome to `done`. Only while
    // has_room().
    void place(const in_place_write& write, std::shared_ptr<write_phase> phase, report done);

    // The photo whose placement has waited at least `ms` for its disk in one
    // call; empty when none has.
    QString unanswered_for(int ms) const;
    // Whether the placement of `photo` has waited at least `ms` for its
    // disk in one call.
    bool unanswered(const QString& photo, int ms) const;

    // Waits for the placements in flight to end, at most `max_wait_ms`, and
    // not for one that has waited at least `held_ms` for its disk in one
    // call. Those left go on by themselves and report when their disk lets
    // them; nothing waits for them, and their photos count as being placed
    // until then. Later placements run on new threads. Safe to call more
    // than once.
    void finish(int held_ms, int max_wait_ms);

private:
    struct shared;
    // The thread of lane `index` of `state`: takes the placements handed to
    // that lane, one after another, until the placer lets go of it (the
    // lane's generation is no longer `generation`).
    static void run_lane(std::shared_ptr<shared> state, int index, int generation);
    // Whether every placement in flight has ended or has waited `held_ms`
    // for its disk; with the lock of `state` held.
    bool settled(int held_ms) const;

    std::shared_ptr<shared> state;
    std::array<std::thread, max_in_flight> threads; // each lane's of `state`, once it is needed
};

} // namespace orv
