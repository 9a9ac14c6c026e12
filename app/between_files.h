#pragma once

// Between two files of a load, a fix or an undo: lets Qt repaint, run timers
// and deliver what the ExifTool bridge sends, but keeps keyboard and mouse
// input waiting, so nothing the user does can change the rows, the offset or
// the metadata cache while the loop works through them. With a time limit
// pending events are handled for at most that long; without one they are
// handled once.
void process_events_between_files(int max_time_ms = -1);
