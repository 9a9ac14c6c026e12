/*
 * Records under a mutex which file ExifTool was last sent a request about and since when, and
 * reports it once it has gone unanswered long enough.
 */
#include "exiftool/unanswered_request.h"

namespace orv {

void unanswered_request::sent(const QString& sent_about)
{
    QMutexLocker lock(&mutex);
    file = sent_about;
    since.start();
}

void unanswered_request::ended()
{
    QMutexLocker lock(&mutex);
    file.clear();
    since.invalidate();
}

unanswered_call unanswered_request::unanswered_for(int ms) const
{
    QMutexLocker lock(&mutex);
    if (file.isEmpty() || !since.isValid() || !since.hasExpired(ms))
        return {};
    unanswered_call held;
    held.file = file;
    held.exiftool = true;
    held.for_ms = since.elapsed();
    return held;
}

} // namespace orv
