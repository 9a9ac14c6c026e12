#pragma once

// A request to quit that arrived while the application may be in the middle
// of something (a termination signal). Remembered, so that a load, fix or
// undo finishes the file in flight and starts nothing more, and so that a
// question open at that moment counts as answered with the choice that
// writes nothing.
void request_quit();
bool quit_requested();
// For a program that runs its event loop again after a quit (tests).
void forget_quit_request();
