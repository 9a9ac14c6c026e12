#pragma once

#include <QMutex>
#include <QProcess>

namespace orv {

// The ExifTool child process. On Linux the child is killed (SIGKILL) when
// Datewell's process ends, so that no ExifTool outlives Datewell, however
// Datewell ends (a crash, SIGKILL, a worker thread held by a disk that does
// not answer): a child asleep in a call to such a disk ends the moment the
// call returns, before it writes anything more. The system ties that kill to
// the thread that forked the child, not to the process; so every child is
// forked on one thread kept for that alone, which lives as long as the
// process, and never on the thread that uses it, which may end while
// Datewell and the child go on.
class exiftool_process : public QProcess
{
    Q_OBJECT

public:
    explicit exiftool_process(QObject* parent = nullptr);

    // Starts the child with `mode` and waits up to `ms` for it to run; true
    // when it runs. ExifTool's definitions ("-config") are made sure to be
    // there with their contents first. Call it on the object's own thread:
    // the object goes to the forking thread for the start and comes back.
    bool start_and_wait(QIODevice::OpenMode mode, int ms);

    // The process id of the child started last; kept after it ended, when
    // processId() is 0 again.
    qint64 last_child_pid() const { return child_pid; }

    // How a child ended, for the log: "exit code 3", or "killed by signal 9
    // (Killed)" when it did not exit by itself.
    static QString how_it_ended(int exit_code, QProcess::ExitStatus exit_status);

    // Asks the child to end as ExifTool cleans up after itself: SIGINT (it
    // removes its temporary file, and waits with it until a file being copied
    // is complete). Elsewhere than on Unix, terminate().
    void interrupt();

    // Whether the child is stopped (by SIGSTOP, job control or a debugger):
    // it then takes neither a command nor an interrupt until it runs again.
    // Known on Linux only; elsewhere false.
    bool is_stopped() const;

protected:
    void setupChildProcess() override;

private:
    qint64 parent_pid; // this process, as the child must find it
    qint64 child_pid = 0;
};

// A handle on one child that any thread may use to kill it: unlike its process
// id, which is free for reuse once the child is reaped, it never names
// another process (a pidfd on Linux).
class child_handle
{
public:
    child_handle() = default;
    ~child_handle();
    child_handle(const child_handle&) = delete;
    child_handle& operator=(const child_handle&) = delete;

    // Takes the child `pid` just started (0: none), letting go of the last.
    void take(qint64 pid);
    // SIGKILL to the child, when it has not been reaped yet.
    void kill();

private:
    void close_locked();

    QMutex mutex;
    int fd = -1;
    qint64 pid = 0; // where there are no pidfds
};

} // namespace orv
