#pragma once

#include <QLoggingCategory>

namespace orv {

// The logging category "exiftool" of every message of the ExifTool bridge.
const QLoggingCategory& exiftool_log();

} // namespace orv
