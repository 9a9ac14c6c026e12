/*
 * Holds the process-wide notice that a request waits unanswered, under one mutex so any thread may
 * read it. A watch polls its callback every 250 ms through a timer on the waiting thread's event
 * loop and passes the answer to set. It lifts the notice when destroyed. set emits changed only
 * when the file or its source differs.
 */
#include "exiftool/unanswered_disk_notice.h"

#include "exiftool/bridge_times.h"

#include <QDeadlineTimer>
#include <QTimer>

namespace orv {

namespace {

// How often a wait looks at the worker.
constexpr int look_interval_ms = 250;

} // namespace

unanswered_disk_notice& unanswered_disk_notice::instance()
{
    // Kept until the process ends: a wait may still run during exit-time
    // destruction.
    static auto* notice = new unanswered_disk_notice;
    return *notice;
}

int unanswered_disk_notice::held_after_ms()
{
    return bridge_times::current().unanswered_after_ms;
}

QString unanswered_disk_notice::photo() const
{
    QMutexLocker lock(&mutex);
    return held_photo;
}

bool unanswered_disk_notice::by_exiftool() const
{
    QMutexLocker lock(&mutex);
    return held_by_exiftool;
}

int unanswered_disk_notice::held_for_s() const
{
    QMutexLocker lock(&mutex);
    if (held_photo.isEmpty())
        return 0;
    // Whole seconds since the call began, truncated: a call that began 2500 ms ago gives 2.
    return int((QDeadlineTimer::current().deadline() - held_since_ms) / 1000);
}

int unanswered_disk_notice::wait_limit_s() const
{
    QMutexLocker lock(&mutex);
    return (limit_ms + 999) / 1000;
}

void unanswered_disk_notice::set(const unanswered_call& held, int wait_limit_ms)
{
    {
        QMutexLocker lock(&mutex);
        // Refreshed even when nothing else changed, so held_for_s keeps counting from when the
        // call began.
        held_since_ms = QDeadlineTimer::current().deadline() - held.for_ms;
        if (held.file == held_photo && held.exiftool == held_by_exiftool)
            return;
        held_photo = held.file;
        held_by_exiftool = held.exiftool;
        limit_ms = wait_limit_ms;
    }
    // Emitted outside the lock, so receivers may call the getters, which take the same mutex.
    emit changed(held.file);
}

unanswered_disk_notice::watch::watch(std::function<unanswered_call(int ms)> held_for, int wait_limit_ms)
    : timer(std::make_unique<QTimer>())
{
    timer->setInterval(look_interval_ms);
    QObject::connect(timer.get(), &QTimer::timeout, [held_for = std::move(held_for), wait_limit_ms] {
        instance().set(held_for(held_after_ms()), wait_limit_ms);
    });
    timer->start();
}

unanswered_disk_notice::watch::~watch()
{
    timer.reset();
    instance().set(unanswered_call(), 0);
}

} // namespace orv
