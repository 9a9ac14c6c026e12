#include "exiftool/unanswered_disk_notice.h"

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

QString unanswered_disk_notice::photo() const
{
    QMutexLocker lock(&mutex);
    return held_photo;
}

int unanswered_disk_notice::wait_limit_s() const
{
    QMutexLocker lock(&mutex);
    return (limit_ms + 999) / 1000;
}

void unanswered_disk_notice::set(const QString& photo, int wait_limit_ms)
{
    {
        QMutexLocker lock(&mutex);
        if (photo == held_photo)
            return;
        held_photo = photo;
        limit_ms = wait_limit_ms;
    }
    emit changed(photo);
}

unanswered_disk_notice::watch::watch(std::function<QString(int ms)> held_for, int wait_limit_ms)
    : timer(std::make_unique<QTimer>())
{
    timer->setInterval(look_interval_ms);
    QObject::connect(timer.get(), &QTimer::timeout, [held_for = std::move(held_for), wait_limit_ms] {
        instance().set(held_for(held_after_ms), wait_limit_ms);
    });
    timer->start();
}

unanswered_disk_notice::watch::~watch()
{
    timer.reset();
    instance().set(QString(), 0);
}

} // namespace orv
