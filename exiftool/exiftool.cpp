#include "exiftool/exiftool.h"

#include "exiftool/bridge_times.h"
#include "exiftool/exif_answer.h"
#include "exiftool/exif_response.h"
#include "exiftool/exiftool_arguments.h"
#include "exiftool/exiftool_log.h"
#include "exiftool/exiftool_task.h"
#include "exiftool/exiftool_worker.h"
#include "photo_write/in_place_write.h"
#include "exiftool/unanswered_disk_notice.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QMutex>
#include <QSemaphore>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace orv {

namespace {

constexpr unsigned long thread_join_wait_ms = 5000;

// Guarded by exiftool_worker_mutex(): the worker and its thread exist from
// the first request until shutdown.
exiftool_worker* exiftool_worker_instance = nullptr;
QThread* exiftool_worker_thread = nullptr;
std::atomic<int> exiftool_request_counter{0};

// Workers and their threads held by a disk that does not answer: kept, never
// deleted (deleting a running thread aborts the program), so that they stay
// known until the process ends. Guarded by exiftool_worker_mutex().
struct left_behind_worker
{
    exiftool_worker* worker;
    QThread* thread;
};
std::vector<left_behind_worker>& left_behind()
{
    static auto* workers = new std::vector<left_behind_worker>;
    return *workers;
}

QMutex& exiftool_worker_mutex()
{
    static QMutex mutex;
    return mutex;
}

// What writes cut off by a quit left in their files, for the user. Kept
// until the process ends.
struct quit_leftovers
{
    QMutex mutex;
    QStringList texts;
};

quit_leftovers& left_by_quit()
{
    static auto* leftovers = new quit_leftovers;
    return *leftovers;
}

void shutdown_exiftool_on_quit()
{
    exiftool::shutdown(true);
}

// For programs that end without aboutToQuit (no event loop ran): the worker
// thread is still joined and both objects deleted.
void shutdown_exiftool_at_exit()
{
    exiftool::shutdown(false);
}

exif_response* new_response(const QString& file)
{
    auto* response = new exif_response;
    response->id = exiftool_request_counter.fetch_add(1);
    response->file = file;
    response->start_time = QDateTime::currentMSecsSinceEpoch();
    return response;
}

// Hands one command to the worker; `response` fails at once when no worker
// takes it.
void hand_to_worker(exif_response* response, const QString& operation, const QByteArray& data)
{
    bool queued = false;
    {
        // Held so the worker cannot be destroyed by a shutdown on another
        // thread while the task is handed over.
        QMutexLocker lock(&exiftool_worker_mutex());
        // Queued without waiting: the worker may be held by a disk that does
        // not answer, and the caller must not be held with it.
        queued = exiftool_worker_instance
                 && QMetaObject::invokeMethod(exiftool_worker_instance, "add_task", Qt::QueuedConnection,
                                              Q_ARG(orv::exif_response*, response), Q_ARG(int, response->id),
                                              Q_ARG(QString, operation), Q_ARG(QByteArray, data));
    }
    if (!queued) {
        qCWarning(exiftool_log(), "%s: Failed to invoke add_task method in exiftool worker.", Q_FUNC_INFO);
        response->mark_error(task_aborted);
    }
}

// A request whose command cannot be sent ends as failed at once, without a
// byte reaching ExifTool.
owned_response submit(const QString& file, const QString& operation, const std::optional<QByteArray>& command)
{
    if (command)
        return owned_response(exiftool::start_task(file, operation, *command));
    owned_response response(new_response(file));
    response->mark_error(task_aborted);
    return response;
}

// What ExifTool wrote for one request on its two streams.
struct reply
{
    QString text;   // standard output: the answer
    QString errors; // standard error: warnings and errors
};

// The photo whose disk has held the worker for at least `ms`; empty when
// none has.
QString unanswered_disk_call(int ms)
{
    QMutexLocker lock(&exiftool_worker_mutex());
    return exiftool_worker_instance ? exiftool_worker_instance->unanswered_disk_call(ms) : QString();
}

// Whether a call on `photo`, the worker's or its placement's, has waited at
// least `ms` for the photo's disk.
bool disk_call_unanswered(const QString& photo, int ms)
{
    QMutexLocker lock(&exiftool_worker_mutex());
    return exiftool_worker_instance && exiftool_worker_instance->disk_call_unanswered(photo, ms);
}

// What has held the worker for at least `ms`: a photo's disk, or ExifTool.
unanswered_call unanswered(int ms)
{
    QMutexLocker lock(&exiftool_worker_mutex());
    return exiftool_worker_instance ? exiftool_worker_instance->unanswered(ms) : unanswered_call();
}

// The photo whose disk held the worker through a whole request time-out, for
// as long as it still holds it; empty otherwise.
QString disk_call_given_up()
{
    QMutexLocker lock(&exiftool_worker_mutex());
    return exiftool_worker_instance ? exiftool_worker_instance->disk_call_given_up() : QString();
}

void give_up_on_disk_call(const QString& photo)
{
    QMutexLocker lock(&exiftool_worker_mutex());
    if (exiftool_worker_instance)
        exiftool_worker_instance->give_up_on_disk_call(photo);
}

QString disk_does_not_answer(const QString& photo)
{
    return QCoreApplication::translate("orv::exiftool",
                                       "The disk that holds \"%1\" does not answer (a network share or card "
                                       "reader that is gone?). Nothing more was sent to ExifTool; check that "
                                       "file once the disk answers again.")
        .arg(photo);
}

// What a write of `photo` that the application's quit cuts off at `phase`
// leaves in it. `kept` is where its complete new version lies while it is
// copied over the photo.
QString left_at(const QString& photo, const QString& kept, write_phase::step phase)
{
    switch (phase) {
    case write_phase::copying_into_place:
        return QCoreApplication::translate("orv::exiftool",
                                           "Datewell quit while it put the new version of \"%1\" in place and its "
                                           "disk did not answer: the file may be damaged. Its complete new version "
                                           "is kept in \"%2\"; if that file is gone, the photo holds its new "
                                           "version. Once the disk answers again, load \"%1\" or its folder again: "
                                           "Datewell then finishes the write, or tells how to put the kept new "
                                           "version in place.")
            .arg(photo, kept);
    case write_phase::setting_dates:
        return QCoreApplication::translate("orv::exiftool",
                                           "Datewell quit while it set the modification date of \"%1\" and its "
                                           "disk did not answer: the file holds its new version, perhaps with the "
                                           "time of the write as its modification date. The copy \"%2\" beside "
                                           "it holds the date the file is to get. Once the disk answers again, "
                                           "load \"%1\" or its folder again: Datewell then gives the file that "
                                           "date and removes the copy.")
            .arg(photo, kept);
    case write_phase::removing_copy:
        return QCoreApplication::translate("orv::exiftool",
                                           "Datewell quit while it removed its copy of the new version of \"%1\" "
                                           "and its disk did not answer: the file holds its new version; a copy of "
                                           "it may be left in \"%2\". Once the disk answers again, load \"%1\" "
                                           "or its folder again: Datewell then removes that copy.")
            .arg(photo, kept);
    case write_phase::not_sent:
    case write_phase::exiftool_writing:
    case write_phase::checking:
        break;
    }
    return QCoreApplication::translate("orv::exiftool",
                                       "Datewell quit while it checked \"%1\" before putting its new version in "
                                       "place and its disk did not answer: the file was left as it was.")
        .arg(photo);
}

// Why the application's quit ends the wait for the write of `photo`, which
// the bridge is putting in place, all the same: its placement is held by the
// photo's disk, and the process ends before the disk answers. Empty while
// the disk answers: the placement finishes the file first. A file that holds
// anything but its old bytes is also kept for the user (take_what_a_quit_left).
QString cut_off_by_quit(const QString& photo, const QString& kept, const write_phase& phase)
{
    if (!disk_call_unanswered(photo, unanswered_disk_notice::held_after_ms()))
        return {};
    const write_phase::step reached = phase.now();
    const QString left = left_at(photo, kept, reached);
    if (reached == write_phase::copying_into_place || reached == write_phase::setting_dates
        || reached == write_phase::removing_copy) {
        QMutexLocker lock(&left_by_quit().mutex);
        left_by_quit().texts << left;
    }
    return left;
}

// Waits for the reply. Without a reply, `error` (when given) tells why, and
// `failure` in words when the bridge has them. Once a disk has held a request
// through its whole time-out, no request waits for it any more.
std::optional<reply> wait_for_reply(const owned_response& response, exif_error* error = nullptr,
                                    QString* failure = nullptr)
{
    const QString held_before = disk_call_given_up();
    if (!held_before.isEmpty())
        response->fail(task_aborted, disk_does_not_answer(held_before));
    std::optional<reply> result;
    // The user hears of a disk that holds the wait long before its time-out.
    const int request_timeout_ms = bridge_times::current().request_timeout_ms;
    const unanswered_disk_notice::watch notice(&unanswered, request_timeout_ms);
    if (response->await(request_timeout_ms))
        result = reply{exif_answer::text(response->data), exif_answer::text(response->error_output)};
    else if (error)
        *error = response->error_code;
    if (!result) {
        QString why = response->failure();
        const QString held = unanswered_disk_call(request_timeout_ms / 2);
        if (response->error_code == task_timed_out && !held.isEmpty()) {
            // The disk held this request through its whole time-out: no
            // request after it waits for that disk.
            give_up_on_disk_call(held);
            if (why.isEmpty())
                why = disk_does_not_answer(held);
        }
        if (failure)
            *failure = why;
    }
    return result;
}

// Whether `file` is not sent to ExifTool at all. Only its name is looked at
// here: what the file is, and the room on its disk, the worker checks just
// before it sends a write (see why_write_not_sent), since a disk that does
// not answer must hold no other thread.
bool refused(const QString& file, const char* signature, QString* reason = nullptr)
{
    const QString why = exiftool::why_not_addressable(file);
    if (why.isEmpty())
        return false;
    qCWarning(exiftool_log(), "%s: Refused: %s", signature, qUtf8Printable(why));
    if (reason)
        *reason = why;
    return true;
}

// Queues the read of a file that may be read; its response at once.
owned_response submit_read(const QString& file, const QString& operation, const std::optional<QByteArray>& command)
{
    exiftool_worker_init();
    return submit(file, operation, command);
}

// The tags of a read; without them, `reason` (when given) receives why, in
// the bridge's words when it has them.
exif_tag_map await_tags(const owned_response& response, QString* reason = nullptr)
{
    QString failure;
    const std::optional<reply> result = wait_for_reply(response, nullptr, &failure);
    if (reason)
        *reason = result ? QString() : failure;
    return result ? exif_answer::parse_tags(result->text) : exif_tag_map();
}

exif_tag_map read(const QString& file, const QString& operation, const std::optional<QByteArray>& command,
                  QString* reason = nullptr)
{
    if (refused(file, Q_FUNC_INFO, reason))
        return {};
    return await_tags(submit_read(file, operation, command), reason);
}

// The file modification date that a write of `tags` sets, named with or
// without its group, as text or as raw value ("#"); empty when none.
QString file_modify_date_of(const exif_tag_map& tags)
{
    for (const char* name : {"System:FileModifyDate", "FileModifyDate", "System:FileModifyDate#", "FileModifyDate#"}) {
        const auto found = tags.constFind(QLatin1String(name));
        if (found != tags.cend())
            return found.value();
    }
    return {};
}

// Queues the write of a file that may be written; its response at once.
owned_response submit_write(const QString& file, const exif_tag_map& tags, write_mode mode,
                            const std::optional<file_identity>& only_if_still = std::nullopt,
                            const QString& changed_text = QString())
{
    exiftool_worker_init();
    // Tags of the file system alone change no byte of the file: ExifTool sets
    // them in place, and no new version is made.
    const bool contents_change = std::any_of(tags.keyBegin(), tags.keyEnd(), [](const QString& tag) {
        return !exiftool_arguments::is_file_system_tag(tag);
    });
    const std::optional<QByteArray> command = exiftool_arguments::write_command(file, contents_change, tags, mode);
    if (!command)
        return submit(file, exiftool_task::write_operation(), std::nullopt);
    owned_response response(new_response(file));
    response->quit_grace_ms = bridge_times::current().write_quit_grace_ms;
    response->written_only_if = only_if_still;
    response->changed_text = changed_text;
    response->makes_new_version = contents_change;
    response->file_modify_date = file_modify_date_of(tags);
    response->written_tags = tags;
    response->phase = std::make_shared<write_phase>();
    // By the time the worker copies it over the photo, the new version has
    // its complete name.
    response->why_not_wait_for_claimed = [file, phase = response->phase] {
        return cut_off_by_quit(file, phase->kept_copy(), *phase);
    };
    hand_to_worker(response.get(), exiftool_task::write_operation(), *command);
    return response;
}

} // namespace

void exiftool_worker_init()
{
    QMutexLocker lock(&exiftool_worker_mutex());
    if (exiftool_worker_instance)
        return;

    exiftool_worker_thread = new QThread;
    exiftool_worker_thread->setObjectName(QStringLiteral("Exiftol IO Worker"));
    exiftool_worker_thread->start(QThread::InheritPriority);

    exiftool_worker_instance = new exiftool_worker;
    exiftool_worker_instance->moveToThread(exiftool_worker_thread);

    bool started = false;
    if (!QMetaObject::invokeMethod(exiftool_worker_instance, "start", Qt::BlockingQueuedConnection,
                                   Q_RETURN_ARG(bool, started)))
        qCWarning(exiftool_log(), "Failed to call start method on exiftool worker");
    qCInfo(exiftool_log(), "%s: Worker started: %s (thread=%p).", Q_FUNC_INFO, started ? "Ok" : "Failed",
           static_cast<void*>(exiftool_worker_thread));

    if (QCoreApplication* app = QCoreApplication::instance()) {
        QObject::connect(app, &QCoreApplication::aboutToQuit, exiftool_worker_thread, &shutdown_exiftool_on_quit,
                         Qt::DirectConnection);
        qAddPostRoutine(&shutdown_exiftool_at_exit);
    }
}

void deferred_delete::operator()(exif_response* response) const
{
    if (QCoreApplication::instance())
        response->deleteLater();
    else
        delete response;
}

exiftool::~exiftool() = default;

bool exiftool::addressable(const QString& path)
{
    return why_not_addressable(path).isEmpty();
}

QString exiftool::why_not_addressable(const QString& path)
{
    if (path.contains(QChar::ReplacementCharacter))
        return QCoreApplication::translate(
                   "orv::exiftool",
                   "The name of \"%1\" holds bytes that are not UTF-8; the file cannot be named to ExifTool.")
            .arg(path);
    if (!exiftool_arguments::encode({exiftool_arguments::file_argument(path)}))
        return QCoreApplication::translate("orv::exiftool",
                                           "The name of \"%1\" cannot be passed to ExifTool intact.")
            .arg(path);
    return QString();
}

QString exiftool::start_failure()
{
    QMutexLocker lock(&exiftool_worker_mutex());
    return exiftool_worker_instance ? exiftool_worker_instance->start_failure() : QString();
}

void exiftool::start()
{
    exiftool_worker_init();
}

exif_response* exiftool::start_task(const QString& file, const QString& operation, const QByteArray& data)
{
    exif_response* response = new_response(file);
    hand_to_worker(response, operation, data);
    return response;
}


bool exiftool::withdraw(const owned_response& response)
{
    return response->withdraw_unsent();
}

exif_tag_map exiftool::read_tags(const QString& file, bool group1, bool verbose, QString* reason)
{
    const exif_tag_map tags =
        read(file, exiftool_task::read_operation(), exiftool_arguments::read_command(file, group1), reason);
    if (verbose && exiftool_log().isDebugEnabled()) {
        QString line;
        QDebug(&line) << file << tags;
        qCDebug(exiftool_log(), "%s", qUtf8Printable(line));
    }
    return tags;
}

owned_response exiftool::read_tags_async(const QString& file, bool group1)
{
    if (refused(file, Q_FUNC_INFO))
        return submit(file, exiftool_task::read_operation(), std::nullopt);
    return submit_read(file, exiftool_task::read_operation(), exiftool_arguments::read_command(file, group1));
}

exif_tag_map exiftool::tags_read_by(owned_response response, read_precheck* before_read)
{
    const exif_tag_map tags = await_tags(response);
    if (before_read)
        *before_read = response->before_read.value_or(read_precheck());
    return tags;
}

exif_tag_map exiftool::read_specific_tags(const QString& file, const QStringList& names)
{
    return read(file, QStringLiteral("read specific tags"), exiftool_arguments::specific_read_command(file, names));
}

owned_response exiftool::write_tags_async(const QString& file, const exif_tag_map& tags, write_mode mode,
                                          const std::optional<file_identity>& only_if_still,
                                          const QString& changed_text)
{
    QString why;
    if (refused(file, Q_FUNC_INFO, &why)) {
        owned_response response = submit(file, exiftool_task::write_operation(), std::nullopt);
        response->refusal = why;
        return response;
    }
    return submit_write(file, tags, mode, only_if_still, changed_text);
}

bool exiftool::write_tags(const QString& file, const exif_tag_map& tags, QString* reason, write_mode mode)
{
    if (reason)
        reason->clear();
    if (refused(file, Q_FUNC_INFO, reason))
        return false;
    return tags_written_by(submit_write(file, tags, mode), tags, reason);
}

bool exiftool::tags_written_by(owned_response response, const exif_tag_map& tags, QString* reason,
                               QStringList* warnings, std::optional<file_identity>* identity_after)
{
    const QString file = response->file;
    if (reason)
        *reason = response->refusal;
    if (warnings)
        warnings->clear();
    if (identity_after)
        identity_after->reset();
    if (!response->refusal.isEmpty())
        return false;
    exif_error error = task_no_error;
    QString failure;
    const std::optional<reply> result = wait_for_reply(response, &error, &failure);
    if (!result) {
        if (reason && !failure.isEmpty())
            *reason = failure;
        // A write that timed out never changes the file: only the worker
        // puts a new version in place, and not once its caller gave up.
        else if (reason && error == task_timed_out)
            *reason = QCoreApplication::translate("orv::exiftool",
                                                  "ExifTool gave no answer within %1 seconds; the file was left "
                                                  "as it was.")
                          .arg((bridge_times::current().request_timeout_ms + 999) / 1000);
        return false;
    }
    // ExifTool names the file in its messages as it was sent.
    const QString sent_as = exiftool_arguments::file_argument(file);
    // The worker put the new version in place by the same judgement.
    if (exif_answer::counts_as_written(result->text, result->errors, tags, sent_as)) {
        if (warnings)
            *warnings = exif_answer::write_warnings(result->errors, tags, sent_as);
        if (identity_after)
            *identity_after = response->identity_after;
        return true;
    }

    const QStringList problems = exif_answer::write_problems(result->errors, tags, sent_as);
    const bool unchanged = exif_answer::reports_unchanged_file(result->text);
    if (problems.isEmpty())
        qCWarning(exiftool_log(), "%s: Failed to execute command on '%s': '%s'.", Q_FUNC_INFO,
                  qUtf8Printable(file), qUtf8Printable(result->text));
    else
        qCWarning(exiftool_log(), "%s: ExifTool did not write every tag into '%s': '%s'.", Q_FUNC_INFO,
                  qUtf8Printable(file), qUtf8Printable(problems.join(QLatin1String("; "))));
    if (reason) {
        *reason = !problems.isEmpty() ? problems.join(QLatin1Char('\n')) : result->errors.trimmed();
        // ExifTool says nothing more when it simply found nothing to write.
        if (reason->isEmpty() && unchanged)
            *reason = QCoreApplication::translate("orv::exiftool",
                                                  "ExifTool left the file as it was: it wrote none of the tags.");
    }
    return false;
}

void exiftool::set_application_info(exif_tag_map& tags)
{
    const QString info =
        QStringLiteral("%1 - %2").arg(QCoreApplication::organizationName(), QCoreApplication::applicationName());
    tags.insert(QStringLiteral("Software"), info);
    tags.insert(QStringLiteral("CreatorTool"), info);
}

bool exiftool::write_application_info_to_exif(const QString& file)
{
    exif_tag_map tags;
    set_application_info(tags);
    return write_tags(file, tags);
}

void exiftool::verbose(bool value)
{
    QMutexLocker lock(&exiftool_worker_mutex());
    if (exiftool_worker_instance)
        QMetaObject::invokeMethod(exiftool_worker_instance, "verbose", Qt::QueuedConnection, Q_ARG(bool, value));
}

void exiftool::do_ping(bool value)
{
    QMutexLocker lock(&exiftool_worker_mutex());
    if (exiftool_worker_instance)
        QMetaObject::invokeMethod(exiftool_worker_instance, "do_ping", Qt::QueuedConnection, Q_ARG(bool, value));
}

void exiftool::set_request_timeout_for_tests(int ms)
{
    bridge_times times = bridge_times::current();
    times.request_timeout_ms = ms;
    bridge_times::set_for_tests(times);
}

QStringList exiftool::take_what_a_quit_left()
{
    QMutexLocker lock(&left_by_quit().mutex);
    return std::exchange(left_by_quit().texts, QStringList());
}

void exiftool::shutdown(bool deferred)
{
    QMutexLocker lock(&exiftool_worker_mutex());
    if (!exiftool_worker_thread)
        return;

    // Not a blocking invocation: a disk that does not answer may hold the
    // worker in a call on a photo, and quitting must not wait for that disk.
    exiftool_worker* const worker = exiftool_worker_instance;
    const auto ended = std::make_shared<QSemaphore>();
    const auto stopped = std::make_shared<std::atomic<bool>>(false);
    if (!QMetaObject::invokeMethod(
            worker,
            [worker, ended, stopped] {
                stopped->store(worker->shutdown());
                ended->release();
            },
            Qt::QueuedConnection))
        qCWarning(exiftool_log(), "Failed to call shutdown method on exiftool worker");
    if (!ended->tryAcquire(1, bridge_times::current().worker_end_wait_ms)) {
        // Neither the worker nor its thread can be deleted while the disk
        // holds them: both are left behind, harmless, and a further request
        // starts new ones.
        worker->abandon();
        qCWarning(exiftool_log(), "%s: The worker is held by a disk that does not answer; exiftool was killed and "
                                  "the worker left behind.",
                  Q_FUNC_INFO);
        left_behind().push_back({worker, exiftool_worker_thread});
        exiftool_worker_instance = nullptr;
        exiftool_worker_thread = nullptr;
        return;
    }
    qCInfo(exiftool_log(), "%s: Worker shutdown: %s", Q_FUNC_INFO, stopped->load() ? "Ok" : "Failed");

    // The worker belongs to the worker thread: deleted there as the thread
    // finishes (deferred), or here once the thread has ended.
    if (deferred)
        exiftool_worker_instance->deleteLater();
    exiftool_worker_thread->quit();
    const bool joined = exiftool_worker_thread->wait(thread_join_wait_ms);
    if (!joined)
        qCWarning(exiftool_log(), "%s: The worker thread did not end within %lu ms; it is left behind.", Q_FUNC_INFO,
                  thread_join_wait_ms);
    if (!deferred && joined)
        delete exiftool_worker_instance;
    exiftool_worker_instance = nullptr;

    if (deferred)
        exiftool_worker_thread->deleteLater();
    else if (joined)
        delete exiftool_worker_thread;
    exiftool_worker_thread = nullptr;
}

} // namespace orv
