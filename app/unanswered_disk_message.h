#pragma once

class QProgressDialog;

// Makes `dialog`, while it is shown, tell the user when the bridge raises its
// notice of a disk that does not answer (orv::unanswered_disk_notice): which
// photo, that Datewell waits for it and that Ctrl+Q or closing the window
// quits now. The dialog's own text comes back, and its work goes on, as soon
// as the disk answers again.
void show_unanswered_disk_in(QProgressDialog* dialog);
