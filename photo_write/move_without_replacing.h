#pragma once

#include <QByteArray>
#include <QString>

namespace orv {

// Gives the file `from` the name `to` in the same folder, unless `to` names
// something already: what is there is never replaced. 0 when done, else the
// system's error number (EEXIST when `to` is taken).
int move_without_replacing(const QString& from, const QString& to);
// The same for the name `source` in the open folder `from_folder` and the
// name `target` in the open folder `to_folder` (AT_FDCWD: the working
// folder), so that a folder renamed meanwhile is still the one meant.
int move_without_replacing_at(int from_folder, const QByteArray& source, int to_folder, const QByteArray& target);

} // namespace orv
