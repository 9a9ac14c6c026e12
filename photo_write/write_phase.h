#pragma once

#include <QMutex>
#include <QString>

#include <atomic>
#include <memory>

namespace orv {

// How far the write of one photo has got: what the photo holds if the write
// ends now. The worker sets it at the moment each step begins (see
// in_place_write); the thread that waits for the write reads it to tell the
// user what a quit left. Safe to use from any thread.
class write_phase
{
public:
    enum step
    {
        not_sent,           // ExifTool has not been sent the write: the photo is as it was
        exiftool_writing,   // ExifTool writes the new version beside the photo, which it does not touch
        checking,           // ExifTool answered; the worker checks the photo: not a byte of it changed yet
        copying_into_place, // the new version is being copied over the photo: it may hold a mix of both
        setting_dates,      // the photo holds its new version; its modification date is being set
        removing_copy,      // the photo holds its new version and dates; the copy beside it goes
    };

    step now() const { return current.load(); }
    void set(step reached) { current.store(reached); }
    // Where the complete new version is kept beside the photo while it is
    // copied over it (kept_copy_name); empty before it has that name.
    QString kept_copy() const;

    // Makes `phase` the write that the calling thread works on for as long
    // as it lives, so that reached() marks its steps.
    class in_hand
    {
    public:
        explicit in_hand(std::shared_ptr<write_phase> phase);
        ~in_hand();
        in_hand(const in_hand&) = delete;
        in_hand& operator=(const in_hand&) = delete;
    };
    // Marks `step` on the write the calling thread works on, if any.
    static void reached(step reached);
    // Notes on the write the calling thread works on, if any, the name
    // `kept` its complete new version was given.
    static void kept_as(const QString& kept);

    // For tests: `watcher` (none when null) is called at each step that
    // reached() marks, on the thread that works on the write, once the step
    // is marked and before it is taken, so that a test can do there what
    // another program might do at that moment.
    static void watch_steps(void (*watcher)(step reached));

private:
    std::atomic<step> current{not_sent};
    mutable QMutex kept_mutex;
    QString kept;
};

} // namespace orv
