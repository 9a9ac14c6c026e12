#pragma once

#include <QProcess>

namespace orv {

// The ExifTool child process. On Linux the child gets SIGINT when the thread
// that started it ends, so that no ExifTool outlives Datewell, however
// Datewell ends (a crash, SIGKILL). SIGINT is the signal on which ExifTool
// removes its temporary file before it exits.
class exiftool_process : public QProcess
{
    Q_OBJECT

public:
    explicit exiftool_process(QObject* parent = nullptr);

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
};

} // namespace orv
