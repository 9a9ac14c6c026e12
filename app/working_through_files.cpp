/*
 * The members pause drops and pace painting for the object's life; between_files only runs
 * processEvents without user input.
 */
#include "app/working_through_files.h"

#include <QCoreApplication>

working_through_files::working_through_files(QWidget* drop_area)
    : drops(drop_area)
{
}

void working_through_files::between_files(int max_time_ms) const
{
    if (max_time_ms < 0)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    else
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, max_time_ms);
}
