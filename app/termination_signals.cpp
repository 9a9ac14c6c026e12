/*
 * Turns SIGTERM and SIGINT into a quit request through a pipe. The handler only writes one byte to
 * the non-blocking pipe; a socket notifier on the read end drains it on the GUI thread and calls
 * request_quit. On other systems the function does nothing.
 */
#include "app/termination_signals.h"

#include "app/quit_request.h"

#include <QCoreApplication>

#ifdef Q_OS_UNIX
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Written by the signal handler, read on the GUI thread.
int signal_pipe[2] = {-1, -1};

extern "C" void on_termination_signal(int)
{
    // write may change errno inside the handler, so the value of the interrupted code is saved and
    // restored.
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signal_pipe[1], &byte, 1);
    errno = saved;
}

} // namespace

void quit_on_termination_signals(QCoreApplication& app)
{
    // A second call finds the pipe already open and returns. If pipe2 fails, the signals keep
    // their default action.
    if (signal_pipe[0] >= 0 || ::pipe2(signal_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;

    auto* notifier = new QSocketNotifier(signal_pipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [] {
        char bytes[16];
        // The non-blocking read ends once the pipe is empty, so several signals yield one request
        // per activation.
        while (::read(signal_pipe[0], bytes, sizeof bytes) > 0) {
        }
        request_quit();
    });

    struct sigaction action = {};
    action.sa_handler = &on_termination_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

#else

void quit_on_termination_signals(QCoreApplication&) {}

#endif
