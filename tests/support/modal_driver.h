#pragma once

#include <functional>

class QWidget;

namespace test_support {

// Runs action once on the next modal widget that becomes active (a message
// box or dialog in its exec() loop), polling from the event loop. Gives up
// silently after timeout_ms; the test then sees the dialog's unchanged state.
void on_next_modal(std::function<void(QWidget*)> action, int timeout_ms = 10000);

} // namespace test_support
