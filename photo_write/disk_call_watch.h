#pragma once

#include <QElapsedTimer>
#include <QMutex>
#include <QString>

namespace orv {

// The file-system call on a photo that the worker thread is in, if any. A
// disk that stops answering (a network share, a card reader) holds that call,
// and the worker with it, for as long as it does not answer; the threads that
// wait for the worker read here which file does not answer. Safe to use from
// any thread.
class disk_call_watch
{
public:
    // Notes the call on `path` for as long as it lives.
    class call
    {
    public:
        call(disk_call_watch& watch, const QString& path);
        ~call();
        call(const call&) = delete;
        call& operator=(const call&) = delete;

    private:
        disk_call_watch& watch;
    };

    // The file whose call has gone on for at least `ms` without an answer;
    // empty when none has.
    QString unanswered_for(int ms) const;

    // Marks the call on `path`, if the watch is still in it, as one that a
    // request gave up on after a whole time-out: nothing more waits for it.
    void give_up(const QString& path);
    // The file of the call given up on, while it goes on; empty otherwise.
    QString given_up_on() const;

    // A call that goes on for long as it should (a copy of a large file, one
    // block after the other) tells after each answer of the disk: its time
    // starts anew. Applies to the call the calling thread is in, if any.
    static void disk_answered();

private:
    mutable QMutex mutex;
    QString path;
    QElapsedTimer since;
    bool given_up = false;
};

} // namespace orv
