#pragma once

#include "exiftool/bridge_times.h"

namespace test_support {

// For a test whose disk or ExifTool stops answering on purpose: the bridge's
// times that the test would otherwise wait out, shortened for as long as this
// lives; the times before come back after. Only the times the test knows
// will run out are shortened, each still long enough for a healthy disk, a
// healthy ExifTool and a healthy worker on a busy machine.
class shortened_bridge_times
{
public:
    // The notice of what does not answer after 0.5 s.
    static constexpr int unanswered_after_ms = 500;
    // A worker held by a disk is left behind after 0.5 s at a quit.
    static constexpr int worker_end_wait_ms = 500;
    // A write not yet put in place is given up on 0.2 s after a quit.
    static constexpr int write_quit_grace_ms = 200;

    struct which
    {
        bool notice = false;
        bool worker_end = false;
        bool write_grace = false;
    };
    explicit shortened_bridge_times(which shortened);
    ~shortened_bridge_times();
    shortened_bridge_times(const shortened_bridge_times&) = delete;
    shortened_bridge_times& operator=(const shortened_bridge_times&) = delete;

private:
    orv::bridge_times before;
};

} // namespace test_support
