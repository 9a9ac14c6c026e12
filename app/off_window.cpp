#include "app/off_window.h"

#include "photo_write/disk_call_watch.h"
#include "exiftool/unanswered_disk_notice.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMutex>
#include <QPointer>
#include <QProgressDialog>

#include <thread>

namespace {

// Shared by the waiting thread and the working one; outlives whichever ends
// last.
struct work_state
{
    orv::disk_call_watch disk_calls;
    QMutex mutex;
    bool done = false;      // guarded by mutex
    bool abandoned = false; // guarded by mutex: the wait is over without the work
    QPointer<QEventLoop> waiting; // the waiting thread only
};

// The codes with which the wait's loop ends: the work is done, or the notice
// of a disk that does not answer changed what the wait handles. Any other
// end means that the application is quitting.
constexpr int work_done = 0x5b00;
constexpr int notice_changed = 0x5b01;

} // namespace

bool wait_off_window(std::function<void(orv::disk_call_watch&)> work, QProgressDialog* progress)
{
    const auto state = std::make_shared<work_state>();
    QEventLoop loop;
    state->waiting = &loop;
    QCoreApplication* const application = QCoreApplication::instance();
    std::thread([state, application, work = std::move(work)] {
        work(state->disk_calls);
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
                    state->waiting->exit(work_done);
            },
            Qt::QueuedConnection);
    }).detach();

    // No time-out: nothing of the files has been touched, and the user may
    // quit as soon as the dialog says that the disk does not answer.
    const orv::unanswered_disk_notice::watch notice(
        [state](int ms) { return orv::unanswered_call{state->disk_calls.unanswered_for(ms)}; }, 0);
    auto& notices = orv::unanswered_disk_notice::instance();
    QObject::connect(&notices, &orv::unanswered_disk_notice::changed, &loop, [&loop, progress](const QString& file) {
        if (progress && !file.isEmpty() && !progress->isVisible()) {
            progress->setRange(0, 0);
            progress->show();
        }
        loop.exit(notice_changed);
    });
    // Once the application quits, every event loop returns at once: the work
    // is then left to itself.
    while (loop.exec(notices.standing() ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents)
           == notice_changed) {
    }
    if (progress)
        progress->reset();
    const QMutexLocker lock(&state->mutex);
    state->abandoned = !state->done;
    return state->done;
}
