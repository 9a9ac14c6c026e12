/*
 * A single flag remembers a quit request; request_quit sets it, then asks Qt's event loop to end.
 */
#include "app/quit_request.h"

#include <QCoreApplication>

namespace {

bool requested = false; // GUI thread only

} // namespace

void request_quit()
{
    requested = true;
    QCoreApplication::quit();
}

bool quit_requested()
{
    return requested;
}

void forget_quit_request()
{
    requested = false;
}
