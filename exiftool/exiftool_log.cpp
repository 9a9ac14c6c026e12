/*
 * Defines the "exiftool" logging category declared in the header.
 */
#include "exiftool/exiftool_log.h"

namespace orv {

Q_LOGGING_CATEGORY(exiftool_log, "exiftool")

} // namespace orv
