#pragma once

#include <QString>

namespace orv {

// Why the disk lacks the room to write `photo` in place safely; empty when
// it has it (or cannot tell). ExifTool first writes the new version in full
// beside the photo, then copies it over the photo, which grows it. When that
// copy runs out of room, ExifTool renames its copy over the name it was given
// instead: a symbolic link becomes a plain file, and the file that the link or
// another hard link names is left cut short. Asked before each write, so that
// ExifTool only starts a write it can finish.
QString lack_of_room_to_write(const QString& photo);

} // namespace orv
