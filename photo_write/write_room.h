#pragma once

#include <QString>

namespace orv {

// Why the disk lacks the room to write `photo` in place safely; empty when
// it has it (or cannot tell). ExifTool first writes the new version in full
// beside the name of the photo; then it is copied over the photo where it
// really is, which grows it and fills the holes of a sparse file. Asked
// before each write, so that ExifTool only starts a write that can be
// finished; the copy reserves its room before it overwrites a byte, which
// also catches what this cannot see (a quota).
QString lack_of_room_to_write(const QString& photo);

} // namespace orv
