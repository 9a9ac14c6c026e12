#pragma once

#include <QMutex>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QTimer;

namespace orv {

// The bridge's word that a request waits for a disk that does not answer: the
// worker has been held in a file-system call on one photo for a few seconds.
// Process-wide; raised and lifted by the thread that waits, for as long as it
// waits. While it stands, that wait lets user input through, so that the user
// can quit instead of waiting out the request's time-out: whoever waits must
// keep that input from changing what it works on. The notice only tells;
// nothing that happens to a file depends on it.
class unanswered_disk_notice : public QObject
{
    Q_OBJECT

public:
    static unanswered_disk_notice& instance();

    // A call on a photo that goes this long without an answer is a disk that
    // does not answer: a healthy disk answers each call long before.
    static constexpr int held_after_ms = 3000;

    // The photo whose disk does not answer; empty while the notice does not
    // stand. Safe to call from any thread.
    QString photo() const;
    bool standing() const { return !photo().isEmpty(); }
    // How long in all a request waits for its answer (its time-out), in
    // seconds.
    int wait_limit_s() const;

    // Keeps the notice up to date for as long as it lives: every moment it
    // asks `held_for` which photo has held the worker for at least `ms`, and
    // raises or lifts the notice by the answer; lifts it at the end. Lives on
    // the waiting thread, whose event loop runs it.
    class watch
    {
    public:
        watch(std::function<QString(int ms)> held_for, int wait_limit_ms);
        ~watch();
        watch(const watch&) = delete;
        watch& operator=(const watch&) = delete;

    private:
        std::unique_ptr<QTimer> timer;
    };

signals:
    // The notice was raised (`photo` names the file) or lifted (`photo` is
    // empty). Emitted on the waiting thread.
    void changed(const QString& photo);

private:
    unanswered_disk_notice() = default;
    void set(const QString& photo, int wait_limit_ms);

    mutable QMutex mutex;
    QString held_photo;
    int limit_ms = 0;
};

} // namespace orv
