#include "app/off_window.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMutex>
#include <QPointer>

#include <thread>

namespace {

// Shared by the waiting thread and the working one; outlives whichever ends
// last.
struct work_state
{
    QMutex mutex;
    bool done = false;      // guarded by mutex
    bool abandoned = false; // guarded by mutex: the wait is over without the work
    QPointer<QEventLoop> waiting; // the waiting thread only
};

} // namespace

bool wait_off_window(std::function<void()> work)
{
    const auto state = std::make_shared<work_state>();
    QEventLoop loop;
    state->waiting = &loop;
    QCoreApplication* const application = QCoreApplication::instance();
    std::thread([state, application, work = std::move(work)] {
        work();
        // Told to the waiting thread only while it still waits: the
        // application object lives at least that long.
        const QMutexLocker lock(&state->mutex);
        if (state->abandoned)
            return;
        state->done = true;
        QMetaObject::invokeMethod(
            application,
            [state] {
                if (state->waiting)
                    state->waiting->exit(0);
            },
            Qt::QueuedConnection);
    }).detach();
    // Once the application quits, every event loop returns at once: the work
    // is then left to itself.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    const QMutexLocker lock(&state->mutex);
    state->abandoned = !state->done;
    return state->done;
}
