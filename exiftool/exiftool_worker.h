#pragma once

#include "photo_write/disk_call_watch.h"
#include "exiftool/exiftool_answer_framing.h"
#include "exiftool/exiftool_process.h"
#include "photo_write/in_place_write.h"
#include "photo_write/leftover_sweep.h"
#include "photo_write/photo_placer.h"
#include "exiftool/exiftool_task.h"
#include "exiftool/unanswered_request.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <QMutex>

#include <atomic>
#include <memory>
#include <optional>

class QTimer;

namespace orv {

class exif_response;

// Owns the ExifTool child process and speaks its stay-open protocol: one
// numbered command at a time on standard input, each answer matched by its
// ready marker on standard output. Lives on the bridge's worker thread and is
// reached only through its slots and queued calls; none of the other threads
// waits for it without a time limit (see abandon()).
//
// Writes: ExifTool writes a photo's new version into a file beside it and
// answers; then the worker hands it to the photo_placer, which puts it in
// place (in_place_write) on a thread of its own and reports to the caller,
// so the child never touches the photo, and it writes the next photos while
// the disk takes the ones before. The worker sends a write only while the
// placer has room for it, and nothing about a photo that is being put in
// place: a later request on it waits (the commands of other photos pass
// it), so the requests of one photo reach it in the order they came.
//
// Recovery: a command whose child ends or is killed before the answer is
// written once more on a fresh process; when that fails too, or the process
// cannot be started, its response fails at once. What the child made of a
// write's new version is removed then; the photo is untouched. A command whose caller has
// given up (its response is gone) while the child still works on it gets the
// child restarted, so later commands are not stuck behind it.
class exiftool_worker : public QObject
{
    Q_OBJECT

public:
    enum WriteResult
    {
        Written = 0,    // every byte was written
        NotRunning = 1, // the process was not running; nothing was written
        Incomplete = 2, // the write calls ended before every byte was written
    };

    // Runs "perl" with the ExifTool script and the stay-open arguments.
    exiftool_worker();
    // Runs `program` with `arguments` as the child instead (a stand-in).
    exiftool_worker(const QString& program, const QStringList& arguments);
    ~exiftool_worker() override;

    WriteResult write(const QString& text);
    QByteArray gen_execute(int id) const;
    QByteArray gen_marker(int id) const;
    // The line that ends the standard-error output of command `id`: asked of
    // ExifTool with "-echo4" and carrying a token of this worker, so that no
    // file name or value can imitate it.
    QByteArray gen_error_marker(int id) const;

    // Why the child could not be started; empty when it runs or has not been
    // tried yet. Safe to call from any thread.
    QString start_failure() const;

    // The ExifTool script: the bundle's copy next to the application when it
    // exists, else the "exiftool" found on the search path.
    static QString script_path();
    // The child's arguments: the script, the stay-open protocol and the
    // options common to every command. None of them may shorten a read or
    // change a write: "-fast" would skip the trailers of a JPEG on reads and
    // make writes append copies of the PNG chunks that follow the image data.
    static QStringList stay_open_arguments(const QString& script);

    // Writes of one command that may end without its answer before the
    // command fails.
    static constexpr int max_attempts = 2;

    // The photo whose file-system call has held the worker for at least
    // `ms`: its disk does not answer. Empty when none has. Safe to call from
    // any thread.
    QString unanswered_disk_call(int ms) const;
    // Whether a file-system call on `photo` (the worker's own or its
    // placement's) has gone unanswered for at least `ms`. Safe to call from
    // any thread.
    bool disk_call_unanswered(const QString& photo, int ms) const;
    // What has held the worker or the placement of a photo for at least
    // `ms`: the disk of a photo in a call of its own or, when none, ExifTool,
    // which has not answered the request it was sent. Nothing when neither
    // has. Safe to call from any thread.
    unanswered_call unanswered(int ms) const;
    // Marks the photo call that holds the worker (if on `photo`) as given up
    // on, and tells which one is; see disk_call_watch. Safe to call from any
    // thread.
    void give_up_on_disk_call(const QString& photo);
    QString disk_call_given_up() const;
    // For a worker that its thread can no longer be waited for (a disk holds
    // it): kills the child at once and makes the worker send nothing more and
    // start no child once the disk lets it go. Safe to call from any thread.
    void abandon();

private slots:
    // Ends the child, for the reason `why` (for the log), and starts a new one.
    bool send_restart(const QString& why);
    void read_output();
    void execute_task();

public slots:
    bool start();
    bool shutdown();
    // Queues a command for `response`, which carries `id` (it may be gone
    // by the time the task arrives).
    void add_task(orv::exif_response* response, int id, QString operation, QByteArray data);
    void verbose(bool value = true);
    void do_ping(bool value = true);

private:
    void read_standard_error();
    void on_process_state_changed(QProcess::ProcessState state);
    void on_process_finished(int exit_code, QProcess::ExitStatus exit_status);
    // Tells at a level shown by default how the child ended, and who ended it.
    void log_end(int exit_code, QProcess::ExitStatus exit_status) const;
    void check_abandoned_task();
    void recover_head_task(const char* reason);
    void fail_head_task();
    void fail_all_tasks();
    void set_busy(bool value);
    void schedule_execute(int delay_ms);
    // Whether the child's input may hold part of a command.
    enum class child_input { complete, may_be_partial };
    // Ends the child within about two seconds, for the reason `why`, which
    // the log tells; true when it is gone. One that cannot be reaped yet is
    // let go of (let_go_of_process).
    bool end_child(child_input input, const QString& why);
    void wait_for_child_end(int ms);
    void make_process(const QString& program, const QStringList& arguments);
    void let_go_of_process();
    void settle_interrupted_write();
    // Hands the new version that ExifTool made for the write `task` to the
    // placer, unless its answer `text` and `errors` say that the write
    // failed, was done in part or changed nothing, or its caller gave up;
    // then the new version goes. True when the placer took it: the placer
    // reports to the caller.
    bool place_written(const exiftool_task& task, const QByteArray& text, const QByteArray& errors);
    // Hands the caller of `task` ExifTool's answer `text` and `errors` and
    // what putting the new version in place came to (`placed`). Safe to call
    // from any thread.
    static void report(const exiftool_task& task, const QByteArray& text, const QByteArray& errors,
                       const in_place_write::outcome& placed);
    // The index in `queue` of the task to send next: the first one whose
    // photo is not being put in place and comes after no task of the same
    // photo left waiting, a write only while the placer has room. -1 when
    // none may go now.
    int next_sendable() const;
    bool head_response_alive() const;
    void finish_head_task();
    void forget_output();
    void note_start_result();
    void set_start_failure(const QString& reason);
    // Why the read or write `task` may not go to ExifTool now: a new version
    // of its photo kept beside it (kept_new_version), or what check_before_read or why_write_not_sent find. Empty when it may, and
    // for any other task.
    QString why_not_sent(const exiftool_task& task, std::optional<file_identity>& photo_now);
    // Checks the photo of the read `task` and hands its caller what was
    // found; why the read may not be sent, empty when it may.
    QString why_read_not_sent(const exiftool_task& task);
    // Whether the caller still wants `task`; from now on it counts as sent.
    static bool claim(const exiftool_task& task);

    exiftool_process* process;
    int start_mode = QIODevice::ReadWrite | QIODevice::Text | QIODevice::Unbuffered;
    std::atomic<bool> verbose_enabled{false};
    std::atomic<bool> ping_enabled{false};
    QList<exiftool_task> queue;
    bool busy = false;
    // Standard output, cut into the answers of the commands at their ready
    // markers.
    exiftool_answer_framing output;
    // Standard error, cut per command like standard output.
    QByteArray error_token;
    exiftool_answer_framing error_output;

    // The write in progress, with its photo as it was before the command was
    // sent; none for any other command.
    std::optional<in_place_write> write_in_progress;

    mutable QMutex start_failure_mutex;
    QString start_failure_text;

    QTimer* abandon_check; // runs while busy: restarts a child whose caller gave up
    bool stopping = false; // the worker itself is ending the process
    QString end_reason;    // why it does so, for the log
    std::atomic<bool> abandoned{false};
    disk_call_watch disk_calls; // the photo file-system call in progress
    // Lets a placement that has ended have the worker look at its queue
    // again, for as long as the worker exists.
    struct wake_up;
    std::shared_ptr<wake_up> waker;
    std::unique_ptr<photo_placer> placer; // the photos being put in place
    unanswered_request sent_request; // the request ExifTool has not answered yet
    leftover_sweep leftovers;   // what ended Datewells left in the photos' folders
    child_handle child;         // the running child, for abandon()
};

} // namespace orv
