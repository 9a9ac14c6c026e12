#pragma once

#include <QMutex>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QTimer;

namespace orv {

// What holds a request: the disk of a photo, in a file-system call of the
// worker's own on it, or ExifTool, which has not answered a request about a
// file (its own read or write may wait for the disk, or a large film take it
// long).
struct unanswered_call
{
    QString file;          // empty: nothing has gone unanswered
    bool exiftool = false; // ExifTool's answer is what has not come
    qint64 for_ms = 0;     // how long it has gone unanswered
};

// The bridge's word that a request waits for what does not answer: the worker
// has been held in a file-system call on one photo for a few seconds, or
// ExifTool has not answered a request for as long. Process-wide; raised and
// lifted by the thread that waits, for as long as it waits. While it stands, that wait lets user input through, so that the user
// can quit instead of waiting out the request's time-out: whoever waits must
// keep that input from changing what it works on. The notice only tells;
// nothing that happens to a file depends on it.
class unanswered_disk_notice : public QObject
{
    Q_OBJECT

public:
    static unanswered_disk_notice& instance();

    // A call that goes this long without an answer is told
    // (bridge_times::unanswered_after_ms).
    static int held_after_ms();

    // The photo whose disk, or ExifTool's answer about which, does not come;
    // empty while the notice does not stand. Safe to call from any thread.
    QString photo() const;
    bool standing() const { return !photo().isEmpty(); }
    // Whether it is ExifTool that has not answered, rather than the disk a
    // call of Datewell's own.
    bool by_exiftool() const;
    // How long, in whole seconds, it has gone unanswered so far.
    int held_for_s() const;
    // How long in all a request waits for its answer (its time-out), in
    // seconds.
    int wait_limit_s() const;

    // Keeps the notice up to date for as long as it lives: every moment it
    // asks `held_for` what has gone unanswered for at least `ms`, and raises
    // or lifts the notice by the answer; lifts it at the end. Lives on the
    // waiting thread, whose event loop runs it.
    class watch
    {
    public:
        watch(std::function<unanswered_call(int ms)> held_for, int wait_limit_ms);
        ~watch();
        watch(const watch&) = delete;
        watch& operator=(const watch&) = delete;

    private:
        std::unique_ptr<QTimer> timer;
    };

signals:
    // The notice was raised (`photo` names the file) or lifted (`photo` is
    // empty), or what does not answer changed. Emitted on the waiting thread.
    void changed(const QString& photo);

private:
    unanswered_disk_notice() = default;
    void set(const unanswered_call& held, int wait_limit_ms);

    mutable QMutex mutex;
    QString held_photo;
    bool held_by_exiftool = false;
    qint64 held_since_ms = 0; // on the steady clock
    int limit_ms = 0;
};

} // namespace orv
