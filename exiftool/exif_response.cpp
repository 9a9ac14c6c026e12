#include "exiftool/exif_response.h"

#include "exiftool/exiftool_log.h"
#include "exiftool/unanswered_disk_notice.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QPointer>
#include <QScopeGuard>
#include <QSet>
#include <QTimer>

namespace orv {

namespace {

// Every response that exists. The worker thread checks membership and uses a
// response under the same lock that the response's destructor takes, so the
// two never interleave. Allocated once and kept until the process ends:
// responses may be deleted during exit-time destruction.
struct live_responses
{
    QMutex mutex;
    QSet<const exif_response*> set;
};

live_responses& registry()
{
    static auto* instance = new live_responses;
    return *instance;
}

// The code with which a wait's own event loop ends: the response was marked.
// Any other end of it means that the application is quitting.
constexpr int response_marked = 0x5afe;
// ... and with this one: the notice of a disk that does not answer was raised
// or lifted, which changes what the wait handles.
constexpr int notice_changed = 0x5aff;

// How often a wait that the application's quit would end looks again whether
// the worker still gets on with a file it claimed.
constexpr int claimed_look_again_ms = 250;

// What a wait handles: every event of its thread except user input, and user
// input too while a disk does not answer, so that the user can quit.
QEventLoop::ProcessEventsFlags events_to_handle()
{
    return unanswered_disk_notice::instance().standing() ? QEventLoop::AllEvents
                                                          : QEventLoop::ExcludeUserInputEvents;
}

} // namespace

exif_response::exif_response()
{
    qRegisterMetaType<orv::exif_response*>();
    qRegisterMetaType<orv::exif_error>();
    QMutexLocker lock(&registry().mutex);
    registry().set.insert(this);
}

exif_response::~exif_response()
{
    QMutexLocker lock(&registry().mutex);
    registry().set.remove(this);
}

bool exif_response::use_if_alive(exif_response* response, int id, const std::function<void(exif_response&)>& use)
{
    QMutexLocker lock(&registry().mutex);
    if (!response || !registry().set.contains(response) || response->id != id)
        return false;
    use(*response);
    return true;
}

void exif_response::stop_timer()
{
    if (QTimer* t = timer.load())
        QMetaObject::invokeMethod(t, "stop", Qt::AutoConnection);
}

void exif_response::mark_ready()
{
    stop_timer();
    {
        QMutexLocker lock(&state_mutex);
        if (failed.load())
            return;
        answered.store(true);
    }
    emit ready(this);
    emit finished();
}

void exif_response::mark_error(exif_error e)
{
    stop_timer();
    {
        QMutexLocker lock(&state_mutex);
        if (failed.load())
            return;
        error_code.store(e);
        answered.store(false);
        failed.store(true);
    }
    emit error(e);
    emit finished();
}

void exif_response::fail(exif_error e, const QString& why)
{
    stop_timer();
    end_in_failure(e, why, nullptr);
}

QString exif_response::failure() const
{
    QMutexLocker lock(&state_mutex);
    return failure_text;
}

bool exif_response::claim_for_sending()
{
    return mark_while_pending(&exif_response::sent);
}

void exif_response::note_before_read(const read_precheck& found)
{
    QMutexLocker lock(&state_mutex);
    if (!failed.load() && !answered.load())
        before_read = found;
}

bool exif_response::withdraw_unsent()
{
    return end_in_failure(task_aborted, QString(), &exif_response::sent);
}

bool exif_response::claim()
{
    return mark_while_pending(&exif_response::claimed);
}

bool exif_response::give_up(exif_error e, const QString& why)
{
    stop_timer();
    return end_in_failure(e, why, &exif_response::claimed);
}

bool exif_response::mark_while_pending(bool exif_response::*mark)
{
    QMutexLocker lock(&state_mutex);
    if (failed.load() || answered.load())
        return false;
    this->*mark = true;
    return true;
}

bool exif_response::end_in_failure(exif_error e, const QString& why, bool exif_response::*held)
{
    {
        QMutexLocker lock(&state_mutex);
        if (failed.load() || answered.load() || (held && this->*held))
            return false;
        failure_text = why;
        error_code.store(e);
        failed.store(true);
    }
    stop_timer();
    emit error(e);
    emit finished();
    return true;
}

void exif_response::timeout()
{
    give_up(task_timed_out);
}

bool exif_response::is_ready() const
{
    return answered.load() && !failed.load();
}

exif_error exif_response::get_error() const
{
    return error_code.load();
}

QByteArray exif_response::get_data() const
{
    return data;
}

void exif_response::await_async(int ms)
{
    if (timer.load())
        return;
    auto* t = new QTimer(this);
    connect(t, &QTimer::timeout, this, &exif_response::timeout);
    t->setTimerType(Qt::PreciseTimer);
    t->setSingleShot(true);
    t->start(ms);
    timer.store(t);
}

bool exif_response::await(int ms)
{
    // Made first: it gives a thread that Qt did not start its event
    // dispatcher, without which the time-out timer would never run.
    QEventLoop loop;
    await_async(ms);

    // Connected before the state is checked, so an answer that arrives from
    // now on always wakes the loop; the queued call also wakes a sleeping
    // event dispatcher when the worker thread marks the response. The call is
    // queued on this thread's event dispatcher, which outlives the wait: the
    // worker may still be posting it when the wait has seen the answer and
    // returned, and an event posted to a loop already gone would be lost
    // half-made.
    const QPointer<QEventLoop> waiting(&loop);
    const QMetaObject::Connection wake = connect(
        this, &exif_response::finished, QAbstractEventDispatcher::instance(),
        [waiting] {
            if (waiting)
                waiting->exit(response_marked);
        },
        Qt::QueuedConnection);
    const auto stop_waking = qScopeGuard([&wake] { QObject::disconnect(wake); });
    // Raised and lifted on this thread while the loop runs (or from another
    // one, queued to it); the loop starts over with what to handle now.
    connect(&unanswered_disk_notice::instance(), &unanswered_disk_notice::changed, &loop,
            [&loop] { loop.exit(notice_changed); });
    loop.processEvents(events_to_handle(), 0);
    bool quitting = false;
    for (;;) {
        if (answered.load() && !failed.load())
            return true;
        if (failed.load()) {
            mark_error(task_aborted);
            return false;
        }
        if (quitting) {
            // Once the application quits, every event loop returns at once:
            // sleep in the event dispatcher until the next event instead.
            loop.processEvents(events_to_handle() | QEventLoop::WaitForMoreEvents);
            continue;
        }
        const int ended_with = loop.exec(events_to_handle());
        if (ended_with != response_marked && ended_with != notice_changed) {
            quitting = true;
            end_wait_soon();
        }
    }
}

void exif_response::end_wait_soon()
{
    if (quit_grace_ms <= 0) {
        give_up(task_aborted);
        return;
    }
    auto* grace = new QTimer(this);
    grace->setSingleShot(true);
    connect(grace, &QTimer::timeout, this, [this, grace] { end_after_grace(grace); });
    grace->start(quit_grace_ms);
}

void exif_response::end_after_grace(QTimer* grace)
{
    const QString left_as_it_was = QCoreApplication::translate(
        "orv::exif_response", "Datewell was quitting and ExifTool had not finished; the file was left as it was.");
    if (give_up(task_aborted, left_as_it_was)) {
        qCWarning(exiftool_log(), "Quitting: \"%s\": %s", qUtf8Printable(file), qUtf8Printable(left_as_it_was));
        return;
    }
    // Answered or failed meanwhile: the wait ends by itself.
    if (answered.load() || failed.load())
        return;
    // The worker changes the file on its own: it gets the time it needs, as
    // long as the file's disk answers.
    const QString why = why_not_wait_for_claimed ? why_not_wait_for_claimed() : QString();
    if (why.isEmpty()) {
        grace->start(claimed_look_again_ms);
        return;
    }
    qCWarning(exiftool_log(), "Quitting: %s", qUtf8Printable(why));
    stop_timer();
    end_in_failure(task_aborted, why, nullptr);
}

void exif_response::abort(exif_error e)
{
    mark_error(e == task_no_error ? task_aborted : e);
}

} // namespace orv
