#pragma once

class QWidget;

// While the bridge waits for a disk that does not answer
// (orv::unanswered_disk_notice stands), Ctrl+Q and closing `main_window` or
// one of its dialogs request the quit (request_quit()), as a termination
// signal does, even though the progress dialog blocks the window: Qt itself
// hands a blocked window neither its close nor its keys. Everything else
// goes on as Qt handles it. For as long as `main_window` lives.
void quit_while_disk_waits(QWidget* main_window);
