#pragma once

#include <QByteArray>

namespace orv {

// Gives the name `source` in the open folder `from_folder` the name `target`
// in the open folder `to_folder` (AT_FDCWD: the working folder), unless
// `target` names something already: what is there is never replaced. The
// folders are held open, so that a folder renamed meanwhile is still the one
// meant. 0 when done, else the system's error number (EEXIST when `target` is
// taken).
int move_without_replacing_at(int from_folder, const QByteArray& source, int to_folder, const QByteArray& target);

} // namespace orv
