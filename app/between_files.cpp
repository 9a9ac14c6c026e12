/*
 * Hands pending non-input events to Qt, once or for at most a given time.
 */
#include "app/between_files.h"

#include <QCoreApplication>

void process_events_between_files(int max_time_ms)
{
    // Any negative limit, not only the default -1, takes the single pass without a time bound.
    if (max_time_ms < 0)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    else
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, max_time_ms);
}
