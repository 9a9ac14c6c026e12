#pragma once

#include "exiftool/exif_tag_map.h"
#include "photo_write/file_identity.h"
#include "photo_write/read_precheck.h"
#include "photo_write/write_phase.h"

#include <QByteArray>
#include <QMutex>
#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class QTimer;

namespace orv {

enum exif_error : int
{
    task_no_error = 0,
    task_timed_out = 1, // the response's timer fired before the answer
    task_aborted = 2,   // a wait ended without an answer, or abort() without a code
};

// One request to the ExifTool bridge. The calling thread creates it, the
// worker thread stores the answer and marks it answered, and the calling
// thread waits on it, reads the answer and deletes it.
//
// `answered`, `failed` and `error_code` may be read from any thread; `data` is
// complete once `answered` is seen. The worker reaches a response only through
// use_if_alive(), so it never touches one that its caller is deleting.
class exif_response : public QObject
{
    Q_OBJECT

public:
    exif_response();
    ~exif_response() override;

    int id = 0;
    std::atomic<bool> answered{false};
    std::atomic<bool> failed{false};
    std::atomic<exif_error> error_code{task_no_error};
    QString file;
    QByteArray data;
    QByteArray error_output; // what the child wrote on standard error for this request
    QString refusal;         // why the bridge did not send the request; empty when it did
    // For a write: the file as its caller read it. The write goes to ExifTool
    // only while the file is still that one; nothing when any file will do.
    std::optional<orv::file_identity> written_only_if;
    // What the caller is told when the file is no longer `written_only_if`;
    // the bridge's own words when empty.
    QString changed_text;
    // For a write that ExifTool answered: the file's identity right after
    // it, taken on the worker thread; nothing when it could not be taken.
    std::optional<orv::file_identity> identity_after;
    // For a read: what the worker found on the file just before it sent the
    // read, or why it did not send it (see check_before_read); nothing when
    // the read never got that far. Read it once the request has ended.
    std::optional<orv::read_precheck> before_read;
    // For a write: whether ExifTool writes a new version, which the worker
    // then puts in place of `file`, and the file modification date the write
    // sets (ExifTool's text; empty when none).
    bool makes_new_version = false;
    QString file_modify_date;
    // For a write: the tags it sends, by which its answer is judged.
    exif_tag_map written_tags;
    // For a write: how far it has got, set by the worker as it goes.
    std::shared_ptr<orv::write_phase> phase;
    // How long a wait goes on once the application quits: reads change
    // nothing and end at once; a write gets the time to finish the file.
    int quit_grace_ms = 0;
    // For a write: asked once the application quits, its grace has passed
    // and the worker has claimed the request, why the wait ends all the same
    // (the worker is held by a disk that does not answer); empty to wait on,
    // as long as the worker gets on with the file. Runs on the waiting thread.
    std::function<QString()> why_not_wait_for_claimed;
    qint64 start_time = 0;
    std::atomic<QTimer*> timer{nullptr};

    void mark_ready();
    void mark_error(orv::exif_error e);
    // Ends a request that has neither an answer nor a failure yet with
    // failure, and with the reason the caller is told.
    void fail(orv::exif_error e, const QString& why);
    // Why the request failed, in words for the user; empty when nobody said.
    QString failure() const;
    // Taken by the worker before it changes the caller's file on its own:
    // from then on neither the time-out nor the end of the application's
    // event loop fails the request, so that what its caller is told is what
    // the file holds. False (and nothing changes) when the request has ended.
    bool claim();

    // The worker's last word before it hands the command to ExifTool: true
    // when the request is still wanted (neither answered, failed nor taken
    // back), and from then on it counts as sent.
    bool claim_for_sending();
    // Keeps what the worker found on the file before the read, while the
    // request is pending: once its caller has stopped waiting, nothing
    // changes.
    void note_before_read(const orv::read_precheck& found);
    // Takes the request back while it has not been sent: it fails at once
    // and the worker drops it. False when it was sent, answered or failed.
    bool withdraw_unsent();

    bool is_ready() const;
    exif_error get_error() const;
    QByteArray get_data() const;

    // Arms the time-out (once) and waits, handling every event of the calling
    // thread except user input (which it handles too while the
    // unanswered_disk_notice stands) and sleeping while there is none. True when
    // the answer arrived, false when the request failed. Once the application
    // quits, the wait still sleeps and keeps its time-out, and ends no later
    // than `quit_grace_ms` after it saw the quit, unless the worker claimed
    // the request: then it ends when the worker is done, or when
    // `why_not_wait_for_claimed` gives a reason.
    bool await(int ms);
    // Arms the single-shot time-out; a second call changes nothing.
    void await_async(int ms);
    // Ends the request with failure; task_no_error counts as task_aborted.
    void abort(orv::exif_error e = task_aborted);

    // Runs `use` with `response` while it cannot be deleted, provided it still
    // exists and still carries `id` (a new response at a reused address does
    // not). Returns whether `use` ran. `use` must not delete the response.
    static bool use_if_alive(exif_response* response, int id, const std::function<void(exif_response&)>& use);

public slots:
    void timeout();

signals:
    void ready(orv::exif_response* request);
    void error(orv::exif_error);
    void finished();

private:
    void stop_timer();
    void end_wait_soon();
    // Ends the request for its caller's side (time-out, quit), unless the
    // worker claimed it.
    bool give_up(orv::exif_error e, const QString& why = QString());
    // After the quit's grace: ends the request, or, while the worker holds
    // it claimed, looks again a moment later.
    void end_after_grace(QTimer* grace);

    // Sets `mark` while the request has neither an answer nor a failure;
    // false when it has one.
    bool mark_while_pending(bool exif_response::*mark);
    // Ends the request with failure, unless it has ended already or `held`
    // (when given) is set; true when it ended it.
    bool end_in_failure(orv::exif_error e, const QString& why, bool exif_response::*held);

    mutable QMutex state_mutex; // orders mark_ready and mark_error from two threads
    QString failure_text;
    bool sent = false; // guarded by state_mutex
    bool claimed = false; // guarded by state_mutex
};

} // namespace orv

Q_DECLARE_METATYPE(orv::exif_response*)
Q_DECLARE_METATYPE(orv::exif_error)
