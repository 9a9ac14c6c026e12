#pragma once

#include <functional>

class QWidget;

namespace test_support {

// Runs action once on the next modal widget that becomes active (a message
// box or dialog in its exec() loop), polling from the event loop. It waits as
// long as the test function (and data row) that called it runs, however late
// the dialog comes; when that test ends without one, the wait is dropped with
// a warning, and the test's own checks see the dialog's unchanged state. A
// dialog that action leaves open fails the test and is closed, so that a test
// never hangs on a dialog nobody answers.
void on_next_modal(std::function<void(QWidget*)> action);

} // namespace test_support
