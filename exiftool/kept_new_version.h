#pragma once

#include <QString>

namespace orv {

// Why `file` may not be read or written now: a complete new version of it
// lies beside it under in_place_write::complete_name(file), which a Datewell
// that was ended while it copied that version over the file left there. The
// file may be damaged, and only the user can tell which of the two to keep;
// the reason names both and what to do. Empty when no such version is there,
// and when it holds the very bytes of the file (the copy was done before the
// end): then it is removed. A single look-up when there is none. Touches the
// file's disk, so it runs on the worker thread, just before the command on
// `file` is sent.
QString kept_new_version_in_the_way(const QString& file);

} // namespace orv
