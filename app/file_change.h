#pragma once

#include "photo_write/file_identity.h"

#include <QString>

#include <optional>

using orv::file_identity;

// When an identity was taken: as the file was read for the table, or right
// after the fix wrote it.
enum class identity_taken { at_load, after_fix };

// What the user is told about a file that has changed since its identity was
// taken `when`, and so was not written. Whether it has is checked by the
// ExifTool bridge on its worker thread, just before the write is sent: a disk
// that does not answer must not hold the window.
QString file_changed_text(identity_taken when);
