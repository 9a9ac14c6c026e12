/*
 * Defines the logging category "photo_write" that photo_write_log() returns.
 */
#include "photo_write/photo_write_log.h"

namespace orv {

Q_LOGGING_CATEGORY(photo_write_log, "photo_write")

} // namespace orv
