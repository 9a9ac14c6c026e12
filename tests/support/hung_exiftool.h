#pragma once

#include <QList>
#include <QString>

namespace test_support {

// The request time-out for tests that stop ExifTool on purpose: the one hang
// they provoke costs seconds instead of the program's minute, and a restarted
// ExifTool still answers well within it on a busy machine.
constexpr int hung_exiftool_timeout_ms = 15000;

// Stops (SIGSTOP) the ExifTool children of this process, as a hung ExifTool
// would be; their process ids.
QList<qint64> stop_exiftool();
// Whether an ExifTool child of this process is stopped.
bool exiftool_stopped();
// Lets stopped ExifTool children of this process run on (SIGCONT).
void continue_exiftool();
// Kills (SIGKILL) the ExifTool children of this process.
void kill_exiftool();

// Makes the next ExifTool child stop at `moment` of a write ("created": the
// file for the new version is made, still empty; "finished": the write is
// done, the answer not yet given), `how` ("kill" or "stop"), the first time
// it gets there while the file `flag` does not exist (it makes the file then),
// after letting `passing` writes through that moment.
// See tests/exiftool/CopyPhaseStop.pm. Ends the running child.
void stop_next_exiftool_at(const QString& moment, const QString& how, const QString& flag, int passing = 0);
// Ends that arrangement and the child that was started with it.
void let_exiftool_run_through();

} // namespace test_support
