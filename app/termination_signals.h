#pragma once

class QCoreApplication;

// Makes SIGTERM (logout, "kill") and SIGINT (Ctrl+C in a terminal) quit the
// application through its event loop, as any other quit does: the quit hooks
// run and the ExifTool child is stopped. The request is remembered (see
// quit_request.h), so work in progress ends without writing more. Call once, after the application
// object exists. Does nothing where there are no such signals.
void quit_on_termination_signals(QCoreApplication& app);
