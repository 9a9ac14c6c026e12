#pragma once

namespace orv {

// How long the bridge gives what may not come: an answer, a disk, the end of
// a write or of the worker at a quit. The program always runs with the
// defaults; a test that makes a disk or ExifTool stop answering on purpose
// shortens them, so that it waits for the event it needs instead of real
// seconds.
struct bridge_times
{
    // How long a blocking request waits for its answer.
    int request_timeout_ms = 60000;
    // A call on a photo, or a request to ExifTool, that goes this long
    // without an answer is told to the user (unanswered_disk_notice): a
    // healthy disk answers each call long before, and ExifTool most
    // requests.
    int unanswered_after_ms = 3000;
    // A write in progress when the application quits gets this long to
    // finish its file before the wait for it ends.
    int write_quit_grace_ms = 2000;
    // The worker ends its child within about two seconds at a quit; one that
    // takes longer than this is held by a disk that does not answer and is
    // left behind.
    int worker_end_wait_ms = 5000;

    // The times in force. Safe to call from any thread.
    static bridge_times current();
    // Sets them for the whole process; for tests only.
    static void set_for_tests(const bridge_times& times);
};

} // namespace orv
