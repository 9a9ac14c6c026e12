#pragma once

#include <QLoggingCategory>

namespace orv {

// The logging category "photo_write" of every message about putting a
// photo's new version in place.
const QLoggingCategory& photo_write_log();

} // namespace orv
