#pragma once

#include "exiftool/unanswered_disk_notice.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QString>

namespace orv {

// The request that ExifTool has been sent and has not answered yet, for the
// threads that wait for the worker: a request that goes unanswered for
// seconds is told to the user (ExifTool may wait for a disk that does not
// answer, or work through a large film). Safe to use from any thread.
class unanswered_request
{
public:
    // ExifTool has been sent a request about `file` (may be empty).
    void sent(const QString& file);
    // It answered, or the request ended otherwise.
    void ended();
    // The request unanswered for at least `ms`, with its file and how long;
    // nothing when there is none, or it is about no file.
    unanswered_call unanswered_for(int ms) const;

private:
    mutable QMutex mutex;
    QString file;
    QElapsedTimer since;
};

} // namespace orv
