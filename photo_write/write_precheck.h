#pragma once

#include "photo_write/file_identity.h"

#include <QString>

#include <optional>

namespace orv {

// Why the write of `photo` may not go to ExifTool now, empty when it may: the
// photo is gone or not a regular file, it is no longer the file its caller
// read (`only_if_still`, when given; the caller's `changed_text`, or the
// bridge's own words), or its disk lacks the room. Every call touches the
// photo's disk, so it runs on the worker thread, just before the command is
// sent. `now` receives the photo's identity as it was checked.
QString why_write_not_sent(const QString& photo, const std::optional<file_identity>& only_if_still,
                           const QString& changed_text, std::optional<file_identity>& now);

} // namespace orv
