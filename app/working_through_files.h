#pragma once

#include "app/drops_paused.h"
#include "app/paint_pacing.h"

class QWidget;

// The window working through its files one by one (loading, fixing,
// undoing), for as long as the object lives: the drop area refuses drops,
// windows paint at the display's pace, and between two files Qt handles what
// is pending except user input. GUI thread only; objects may nest.
class working_through_files
{
public:
    explicit working_through_files(QWidget* drop_area);
    working_through_files(const working_through_files&) = delete;
    working_through_files& operator=(const working_through_files&) = delete;

    // Between two files, and once before the first: lets Qt repaint, run
    // timers and deliver what the ExifTool bridge sends, but keeps keyboard and
    // mouse input waiting, so nothing the user does can change the rows, the
    // offset or the metadata cache meanwhile. With a time limit pending events
    // are handled for at most that long; without one they are handled once.
    void between_files(int max_time_ms = -1) const;

private:
    drops_paused drops;
    paint_pacing pacing;
};
