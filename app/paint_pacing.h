#pragma once

#include <QtGlobal>

// Painting at the display's pace while a loop on the GUI thread works through
// many files and lets the event loop run after each one.
//
// Without it every file ends in a paint of the windows whose content changed
// (a new table row, the progress value), so the GUI thread paints far more
// often than a display shows frames while the program doing the real work
// waits for it. For as long as a paint_pacing object lives, a window that asks
// to be painted is painted at most once per display frame, and a window whose
// paint is slow (a table full of rows) waits long enough after each paint
// that painting it takes no more than a small share of the time; its request
// is held and delivered when it is due. Everything else is handled at once.
// Requests still held when the last object ends go back to the event loop.
// Objects may nest. GUI thread only.
class paint_pacing
{
public:
    paint_pacing();
    ~paint_pacing();
    paint_pacing(const paint_pacing&) = delete;
    paint_pacing& operator=(const paint_pacing&) = delete;

    // One frame of the primary screen (of 60 Hz when there is no screen).
    static int frame_interval_ms();
};

// How long a paced window waits from the end of a paint to its next: at least
// one display frame, thirty times as long as its paints take, and at most a
// quarter of a second, so that even a slow window shows progress four times a
// second. The paints' duration is smoothed: one paint slowed down by the
// machine counts for a quarter.
class paint_pause
{
public:
    explicit paint_pause(int frame_ms)
        : frame_ms(frame_ms)
    {
    }

    void painted(double took_ms);
    qint64 ms() const;

private:
    int frame_ms;
    double paint_ms = -1.0; // smoothed; below 0 before the first paint
};
