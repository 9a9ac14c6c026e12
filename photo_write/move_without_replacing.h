#pragma once

#include <QString>

namespace orv {

// Gives the file `from` the name `to` in the same folder, unless `to` names
// something already: what is there is never replaced. 0 when done, else the
// system's error number (EEXIST when `to` is taken).
int move_without_replacing(const QString& from, const QString& to);

} // namespace orv
