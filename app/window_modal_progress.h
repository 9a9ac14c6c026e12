#pragma once

class QProgressDialog;

// Makes `dialog` block its window while it is shown: the window takes no
// keyboard or mouse input and cannot be closed. The dialog itself ignores the
// Escape key and close requests, so it stays up until its work is done.
void make_window_modal(QProgressDialog* dialog);
