#pragma once

#include "exiftool/file_identity.h"

#include <QString>

#include <optional>

using orv::file_identity;

// When an identity was taken: as the file was read for the table, or right
// after the fix wrote it.
enum class identity_taken { at_load, after_fix };

// Why the file at `path` may not be written from what was known of it when it
// had the identity `recorded`: it is gone, or it has changed since. Empty when
// it is still the same file.
QString why_file_changed(const QString& path, const std::optional<file_identity>& recorded, identity_taken when);
