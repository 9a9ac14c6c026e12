#pragma once

#include <QList>

namespace test_support {

// The request time-out for tests that stop ExifTool on purpose: the one hang
// they provoke costs seconds instead of the program's minute, and a restarted
// ExifTool still answers well within it on a busy machine.
constexpr int hung_exiftool_timeout_ms = 15000;

// Stops (SIGSTOP) the ExifTool children of this process, as a hung ExifTool
// would be; their process ids.
QList<qint64> stop_exiftool();

} // namespace test_support
