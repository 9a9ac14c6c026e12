#include "exiftool/exiftool_worker.h"

#include "exiftool/bridge_times.h"
#include "exiftool/exif_answer.h"
#include "exiftool/exiftool_arguments.h"
#include "exiftool/exiftool_config.h"

#include "exiftool/exif_response.h"
#include "exiftool/exiftool_log.h"
#include "photo_write/kept_new_version.h"
#include "photo_write/leftover_sweep.h"
#include "photo_write/read_precheck.h"
#include "photo_write/write_precheck.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTimer>

namespace orv {

namespace {

constexpr char stop_command[] = "-stay_open\n0\n";
constexpr int max_write_calls = 11;
constexpr int read_chunk_size = 2048;
constexpr int first_start_wait_ms = 2000;
constexpr int restart_wait_ms = 5000;
constexpr int retry_delay_ms = 250;
constexpr int abandon_check_interval_ms = 1000;
// How long an ending child gets for the stop command or the interrupt, and
// then to be reaped after the kill.
constexpr int stop_wait_ms = 1000;
constexpr int kill_wait_ms = 1000;

// Trimmed and cut at the first NUL byte, for the end-of-process diagnostics.
QByteArray printable(QByteArray bytes)
{
    const int nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    return bytes.trimmed();
}

} // namespace

struct exiftool_worker::wake_up
{
    QMutex mutex;
    exiftool_worker* worker = nullptr; // null once the worker goes
};

exiftool_worker::exiftool_worker()
    : exiftool_worker(QStringLiteral("perl"), stay_open_arguments(script_path()))
{
    const QString script = process->arguments().value(0);
    if (!QFileInfo::exists(script))
        set_start_failure(QCoreApplication::translate("orv::exiftool_worker",
                                                      "ExifTool was not found: neither \"%1\" nor an \"exiftool\" "
                                                      "program on the search path exists.")
                              .arg(QDir::toNativeSeparators(QDir::cleanPath(script))));
}

exiftool_worker::exiftool_worker(const QString& program, const QStringList& arguments)
    : process(nullptr)
    , error_token(QByteArray::number(QRandomGenerator::system()->generate64(), 16))
    , abandon_check(new QTimer(this))
    , waker(std::make_shared<wake_up>())
{
    waker->worker = this;
    // A photo put in place leaves room for the next write, and lets the
    // requests on that photo go.
    placer = std::make_unique<photo_placer>([waker = waker] {
        QMutexLocker lock(&waker->mutex);
        if (waker->worker)
            QMetaObject::invokeMethod(waker->worker, &exiftool_worker::execute_task, Qt::QueuedConnection);
    });
    make_process(program, arguments);
    abandon_check->setInterval(abandon_check_interval_ms);
    connect(abandon_check, &QTimer::timeout, this, &exiftool_worker::check_abandoned_task);
}

exiftool_worker::~exiftool_worker()
{
    {
        QMutexLocker lock(&waker->mutex);
        waker->worker = nullptr;
    }
    shutdown();
}

void exiftool_worker::make_process(const QString& program, const QStringList& arguments)
{
    process = new exiftool_process(this);
    process->setReadChannel(QProcess::StandardOutput);
    process->setProgram(program);
    process->setArguments(arguments);
    connect(process, &QProcess::readyReadStandardOutput, this, &exiftool_worker::read_output);
    connect(process, &QProcess::readyReadStandardError, this, &exiftool_worker::read_standard_error);
    connect(process, &QProcess::stateChanged, this, &exiftool_worker::on_process_state_changed);
    connect(process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
            &exiftool_worker::on_process_finished);
}

void exiftool_worker::let_go_of_process()
{
    // The child could not be reaped: it sleeps in a call that a disk does not
    // answer, with the kill pending, which ends it before it runs on. Its
    // process object deletes itself once the child is gone; a new one takes
    // its place.
    qCWarning(exiftool_log(), "%s: exiftool (pid %lld) does not end yet: it waits for a disk that does not answer. "
                              "It ends as soon as the disk answers, without doing anything more.",
              Q_FUNC_INFO, process->processId());
    exiftool_process* old = process;
    old->disconnect(this);
    old->setParent(nullptr);
    connect(old, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), old, &QObject::deleteLater);
    make_process(old->program(), old->arguments());
}

void exiftool_worker::abandon()
{
    // Read on the worker thread after every call that may block.
    abandoned.store(true);
    child.kill();
}

QString exiftool_worker::script_path()
{
    const QString bundled = QCoreApplication::applicationDirPath() + QStringLiteral("/../Resources/exiftool/exiftool");
    if (QFileInfo::exists(bundled))
        return bundled;
    const QString installed = QStandardPaths::findExecutable(QStringLiteral("exiftool"));
    if (!installed.isEmpty())
        return installed;
    qCWarning(exiftool_log(), "%s: ExifTool not found: neither '%s' nor an 'exiftool' on the search path (%s) exists.",
              Q_FUNC_INFO, qUtf8Printable(bundled), qgetenv("PATH").constData());
    return bundled;
}

QStringList exiftool_worker::stay_open_arguments(const QString& script)
{
    // "-config" must come first: ExifTool reads it before anything else. The
    // definitions are made sure of again at every start; without them,
    // ExifTool reads none (not the user's own either).
    return QStringList{script, QStringLiteral("-config"), exiftool_config::path()}
        + QStringList{
            QStringLiteral("-stay_open"),
            QStringLiteral("1"),
            QStringLiteral("-@"),
            QStringLiteral("-"),
            QStringLiteral("-common_args"),
            QStringLiteral("-charset"),
            QStringLiteral("filename=utf8"),
            QStringLiteral("-args"),
            QStringLiteral("-sort"),
            QStringLiteral("-userParam"),
            QStringLiteral("processOwner=%1").arg(QCoreApplication::applicationName())};
}

QByteArray exiftool_worker::gen_execute(int id) const
{
    return QStringLiteral("\n-execute%1\n").arg(id).toUtf8();
}

QByteArray exiftool_worker::gen_marker(int id) const
{
    return exiftool_answer_framing::ready_marker(id);
}

QByteArray exiftool_worker::gen_error_marker(int id) const
{
    return exiftool_answer_framing::error_marker(id, error_token);
}

QString exiftool_worker::start_failure() const
{
    QMutexLocker lock(&start_failure_mutex);
    return start_failure_text;
}

void exiftool_worker::set_start_failure(const QString& reason)
{
    QMutexLocker lock(&start_failure_mutex);
    start_failure_text = reason;
}

bool exiftool_worker::start()
{
    if (!start_failure().isEmpty()) {
        qCWarning(exiftool_log(), "%s: Could not start exiftool: %s", Q_FUNC_INFO, qUtf8Printable(start_failure()));
        return false;
    }
    const bool started = process->start_and_wait(QIODevice::ReadWrite, first_start_wait_ms);
    child.take(process->state() == QProcess::NotRunning ? 0 : process->processId());
    if (!started) {
        qCWarning(exiftool_log(), "%s: Could not start exiftool: %s (%d).", Q_FUNC_INFO,
                  qUtf8Printable(process->errorString()), int(process->error()));
        note_start_result();
    }
    return started;
}

void exiftool_worker::note_start_result()
{
    // Only a program that cannot be run at all counts; a slow start may
    // still succeed.
    if (process->error() == QProcess::FailedToStart && process->state() == QProcess::NotRunning)
        set_start_failure(
            QCoreApplication::translate("orv::exiftool_worker", "The program \"%1\" could not be started: %2")
                .arg(process->program(), process->errorString()));
    else if (process->state() == QProcess::Running)
        set_start_failure(QString());
}

bool exiftool_worker::send_restart(const QString& why)
{
    end_child(child_input::may_be_partial, why);
    forget_output(); // whatever the old process still said belongs to no command
    if (abandoned.load())
        return false;

    qCDebug(exiftool_log(), "%s: Waiting for exiftool to start.", Q_FUNC_INFO);
    if (!process->start_and_wait(QIODevice::OpenMode(start_mode), restart_wait_ms))
        qCWarning(exiftool_log(), "%s: Could not start exiftool: %s (%d).", Q_FUNC_INFO,
                  qUtf8Printable(process->errorString()), int(process->error()));
    child.take(process->state() == QProcess::NotRunning ? 0 : process->processId());
    note_start_result();
    return process->state() == QProcess::Running;
}

bool exiftool_worker::shutdown()
{
    const bool ended = end_child(child_input::complete, QStringLiteral("the bridge shuts down, as Datewell quits"));
    // Nobody answers the queued commands any more: their callers learn it now.
    fail_all_tasks();
    forget_output();
    // The photos being put in place are finished first, as long as their
    // disks answer; one that a disk holds reports on its own once the disk
    // lets it go (its caller has heard at the quit how far it got).
    const bridge_times times = bridge_times::current();
    placer->finish(times.unanswered_after_ms, times.worker_end_wait_ms / 2);
    return ended;
}

bool exiftool_worker::end_child(child_input input, const QString& why)
{
    // One road, bounded in time: the stop command ends an idle child; an
    // interrupt one that is busy or hangs, the way ExifTool removes its
    // temporary file, and one whose input may hold part of a command (the
    // stop command would make it run); the kill one that is stopped (it
    // hears neither) or ignores both. Each step is logged at a level shown
    // by default, with the reason.
    if (process->state() == QProcess::NotRunning)
        return true;
    stopping = true;
    end_reason = why;
    const qint64 pid = process->processId();
    const bool stopped = process->is_stopped();
    if (stopped) {
        qCWarning(exiftool_log(), "%s: exiftool (pid %lld) is stopped (by SIGSTOP or a debugger) and takes neither a "
                                  "command nor an interrupt; killing it: %s.",
                  Q_FUNC_INFO, pid, qUtf8Printable(why));
    } else if (busy || input == child_input::may_be_partial) {
        qCInfo(exiftool_log(), "%s: Ending exiftool (pid %lld) with an interrupt signal: %s.", Q_FUNC_INFO, pid,
               qUtf8Printable(why));
        process->interrupt();
        wait_for_child_end(stop_wait_ms);
    } else {
        qCInfo(exiftool_log(), "%s: Ending exiftool (pid %lld) with the stop command: %s.", Q_FUNC_INFO, pid,
               qUtf8Printable(why));
        if (write(QString::fromLatin1(stop_command)) != Written)
            qCDebug(exiftool_log(), "%s: Failed to write close command.", Q_FUNC_INFO);
        wait_for_child_end(stop_wait_ms);
    }
    if (process->state() != QProcess::NotRunning) {
        if (!stopped)
            qCWarning(exiftool_log(), "%s: exiftool (pid %lld) did not end within %d ms; sending kill signal.",
                      Q_FUNC_INFO, pid, stop_wait_ms);
        process->kill();
        wait_for_child_end(kill_wait_ms);
    }
    const bool ended = process->state() == QProcess::NotRunning;
    // Only once the child is gone may what it left of a write be settled.
    if (ended)
        settle_interrupted_write();
    else
        let_go_of_process();
    stopping = false;
    return ended;
}

void exiftool_worker::wait_for_child_end(int ms)
{
    // A wait can end early on the broken input pipe of a killed child, hence
    // the deadline.
    const QDeadlineTimer deadline(ms);
    while (process->state() != QProcess::NotRunning && !deadline.hasExpired())
        process->waitForFinished(int(std::max<qint64>(1, deadline.remainingTime())));
}

void exiftool_worker::add_task(exif_response* response, int id, QString operation, QByteArray data)
{
    exiftool_task task;
    task.operation = operation;
    task.response = response;
    task.response_id = id;
    task.data = data;
    exif_response::use_if_alive(response, task.response_id, [&](exif_response& r) { task.about = r.file; });
    if (operation == exiftool_task::read_operation())
        exif_response::use_if_alive(response, task.response_id, [&](exif_response& r) { task.photo = r.file; });
    if (operation == exiftool_task::write_operation())
        exif_response::use_if_alive(response, task.response_id, [&](exif_response& r) {
            task.photo = r.file;
            task.photo_as_read = r.written_only_if;
            task.changed_text = r.changed_text;
            task.makes_new_version = r.makes_new_version;
            task.file_modify_date = r.file_modify_date;
            task.written_tags = r.written_tags;
            task.phase = r.phase;
        });

    // A NUL byte would end the command early and leave its execute line
    // unwritten, so the next command would run together with this one.
    if (data.contains('\0')) {
        qCWarning(exiftool_log(), "%s: Refusing the %s command: it holds a NUL byte.", Q_FUNC_INFO,
                  qUtf8Printable(operation));
        exif_response::use_if_alive(response, task.response_id, [](exif_response& r) { r.mark_error(task_aborted); });
        return;
    }
    // Without a child that can run, the caller learns it at once instead of
    // after a wait per request.
    const QString failure = start_failure();
    if (!failure.isEmpty()) {
        qCWarning(exiftool_log(), "%s: Not sending the %s command: %s", Q_FUNC_INFO, qUtf8Printable(operation),
                  qUtf8Printable(failure));
        exif_response::use_if_alive(response, task.response_id, [](exif_response& r) { r.mark_error(task_aborted); });
        return;
    }
    queue.append(task);
    execute_task();
}

void exiftool_worker::verbose(bool value)
{
    verbose_enabled = value;
}

void exiftool_worker::do_ping(bool value)
{
    ping_enabled = value;
}

exiftool_worker::WriteResult exiftool_worker::write(const QString& text)
{
    if (process->state() != QProcess::Running) {
        qCWarning(exiftool_log(), "%s: Not writing: Process is not running.", Q_FUNC_INFO);
        return NotRunning;
    }
    const QByteArray bytes = text.toUtf8();
    const qint64 total = bytes.size();
    if (verbose_enabled && exiftool_log().isDebugEnabled())
        qCDebug(exiftool_log(), "%s: Writing '%s' to process.", Q_FUNC_INFO, bytes.constData());

    qint64 offset = 0;
    int calls = 0;
    while (offset < total && calls < max_write_calls) {
        const qint64 written = process->write(bytes.constData() + offset, total - offset);
        ++calls;
        if (written == -1)
            qCWarning(exiftool_log(), "%s: Failed to write to process: %s (%d).", Q_FUNC_INFO,
                      qUtf8Printable(process->errorString()), int(process->error()));
        else
            offset += written;
    }
    if (offset == total)
        return Written;
    qCCritical(exiftool_log(), "%s: Couldn't write all data. Wrote %d/%d bytes after %d attempts.", Q_FUNC_INFO,
               int(offset), int(total), calls);
    return Incomplete;
}

bool exiftool_worker::head_response_alive() const
{
    // A failed response is final: its caller has stopped waiting (a time-out)
    // even while it has not deleted the response yet, as happens when the
    // caller's deferred deletion waits for an event loop further out.
    const exiftool_task& head = queue.first();
    bool wanted = false;
    exif_response::use_if_alive(head.response, head.response_id,
                                [&](exif_response& r) { wanted = !r.failed.load(); });
    return wanted;
}

void exiftool_worker::set_busy(bool value)
{
    busy = value;
    if (!busy)
        sent_request.ended();
    if (busy)
        abandon_check->start();
    else
        abandon_check->stop();
}

void exiftool_worker::schedule_execute(int delay_ms)
{
    QTimer::singleShot(delay_ms, Qt::PreciseTimer, this, &exiftool_worker::execute_task);
}

QString exiftool_worker::why_not_sent(const exiftool_task& task, std::optional<file_identity>& photo_now)
{
    if (task.photo.isEmpty())
        return {};
    const disk_call_watch::call call(disk_calls, task.photo);
    if (task.operation == exiftool_task::read_operation())
        return why_read_not_sent(task);
    for (const leftover_note& note : leftovers.sweep_beside(task.photo, false))
        qCWarning(exiftool_log(), "%s: %s", Q_FUNC_INFO, qUtf8Printable(note.text));
    const kept_new_version kept = kept_new_version::beside(task.photo);
    for (const QString& note : kept.notes)
        qCWarning(exiftool_log(), "%s: %s", Q_FUNC_INFO, qUtf8Printable(note));
    if (!kept.refusal.isEmpty())
        return kept.refusal;
    return why_write_not_sent(task.photo, task.photo_as_read, task.changed_text, photo_now);
}

QString exiftool_worker::why_read_not_sent(const exiftool_task& task)
{
    const QList<leftover_note> swept = leftovers.sweep_beside(task.photo, true);
    read_precheck found = check_before_read(task.photo);
    found.notes = swept + found.notes;
    exif_response::use_if_alive(task.response, task.response_id,
                                [&](exif_response& r) { r.note_before_read(found); });
    return found.refusal;
}

bool exiftool_worker::claim(const exiftool_task& task)
{
    bool wanted = false;
    exif_response::use_if_alive(task.response, task.response_id,
                                [&](exif_response& r) { wanted = r.claim_for_sending(); });
    return wanted;
}

int exiftool_worker::next_sendable() const
{
    QStringList waiting; // photos a task is left waiting for
    for (int index = 0; index < queue.size(); ++index) {
        const exiftool_task& task = queue.at(index);
        if (task.about.isEmpty())
            return index;
        const bool waits = waiting.contains(task.about) || placer->placing(task.about)
                           || (task.operation == exiftool_task::write_operation() && !placer->has_room());
        if (!waits)
            return index;
        waiting << task.about;
    }
    return -1;
}

void exiftool_worker::execute_task()
{
    while (!busy && !queue.isEmpty() && !abandoned.load()) {
        // The one sent is the head of the queue from now on.
        const int next = next_sendable();
        if (next < 0)
            return;
        queue.move(next, 0);
        const exiftool_task& task = queue.first();
        if (!head_response_alive()) {
            // A request taken back (or given up on) before it was sent is no
            // fault; one whose response is gone unanswered is.
            if (exif_response::use_if_alive(task.response, task.response_id, [](exif_response&) {}))
                qCDebug(exiftool_log(), "%s: The %s command (request %d) is no longer wanted.", Q_FUNC_INFO,
                        qUtf8Printable(task.operation), task.response_id);
            else
                qCCritical(exiftool_log(), "%s: Current %s task response object was unset!", Q_FUNC_INFO,
                           qUtf8Printable(task.operation));
            queue.removeFirst();
            continue;
        }
        std::optional<file_identity> photo_now;
        const QString why_not = why_not_sent(task, photo_now);
        // The disk may have held the worker long enough for everyone to give
        // up on it.
        if (abandoned.load())
            return;
        if (!why_not.isEmpty()) {
            qCWarning(exiftool_log(), "%s: Not sending the %s command: %s", Q_FUNC_INFO,
                      qUtf8Printable(task.operation), qUtf8Printable(why_not));
            exif_response::use_if_alive(task.response, task.response_id,
                                        [&](exif_response& r) { r.fail(task_aborted, why_not); });
            queue.removeFirst();
            continue;
        }
        // Taken back, or given up on, while its file was checked: nothing of
        // it reaches ExifTool, now or later.
        if (!claim(task)) {
            qCDebug(exiftool_log(), "%s: The %s command (request %d) is no longer wanted.", Q_FUNC_INFO,
                    qUtf8Printable(task.operation), task.response_id);
            queue.removeFirst();
            continue;
        }
        // A write sent before, whose child ended, lets go of its private
        // folder now: each sending makes one of its own.
        write_in_progress.reset();
        QByteArray output_lines;
        if (task.operation == exiftool_task::write_operation() && !task.photo.isEmpty()) {
            const disk_call_watch::call call(disk_calls, task.photo);
            QString why_not_begun;
            write_in_progress = in_place_write::begin(task.photo, task.makes_new_version, task.file_modify_date,
                                                      photo_now, why_not_begun);
            const std::optional<QByteArray> output_to = write_in_progress && task.makes_new_version
                                                            ? exiftool_arguments::output_arguments(
                                                                write_in_progress->new_version_for_exiftool())
                                                            : std::optional<QByteArray>(QByteArray());
            if (!output_to) {
                why_not_begun = QCoreApplication::translate(
                                    "orv::exiftool", "\"%1\" was not written: ExifTool cannot be told where to "
                                                     "write its new version.")
                                    .arg(task.photo);
                write_in_progress.reset();
            }
            output_lines = output_to.value_or(QByteArray());
            if (!write_in_progress) {
                qCWarning(exiftool_log(), "%s: Not sending the %s command: %s", Q_FUNC_INFO,
                          qUtf8Printable(task.operation), qUtf8Printable(why_not_begun));
                exif_response::use_if_alive(task.response, task.response_id,
                                            [&](exif_response& r) { r.fail(task_aborted, why_not_begun); });
                queue.removeFirst();
                continue;
            }
        }
        set_busy(true);
        sent_request.sent(task.about);
        if (task.phase)
            task.phase->set(write_phase::exiftool_writing);
        output.expect(gen_marker(task.response_id));
        error_output.expect(gen_error_marker(task.response_id));
        // "-echo4" prints its text on standard error once the command is done:
        // everything before it there belongs to this command.
        const QByteArray command =
            "-echo4\n" + error_output.marker() + task.data + output_lines + gen_execute(task.response_id);
        const WriteResult result = write(QString::fromUtf8(command));
        if (result == Written)
            return;
        qCCritical(exiftool_log(), "%s: Failed to write data to exiftool process. result=%d.", Q_FUNC_INFO,
                   int(result));
        // Part of a command may sit in the child's input: it must never run,
        // so the child goes without being asked to finish its input.
        if (result == Incomplete)
            end_child(child_input::may_be_partial,
                      QStringLiteral("part of the %1 command (request %2) may sit in its input, and must never run")
                          .arg(task.operation)
                          .arg(task.response_id));
        recover_head_task("it could not be written");
        return;
    }
}

void exiftool_worker::read_output()
{
    char chunk[read_chunk_size];
    while (process->bytesAvailable() > 0) {
        const qint64 count = process->read(chunk, read_chunk_size);
        if (count < 0) {
            qCWarning(exiftool_log(), "%s: Reading process output failed: %s (%d).", Q_FUNC_INFO,
                      qUtf8Printable(process->errorString()), int(process->error()));
            continue;
        }
        output.append(chunk, int(count));
        if (!busy) {
            // Output before the first command: it stays and begins the first answer.
            if (queue.isEmpty() && output.marker().isEmpty())
                qCCritical(exiftool_log(), "%s: Got expected output marker but the command queue is empty?",
                           Q_FUNC_INFO);
            continue;
        }
        output.find_part();
        finish_head_task();
    }
}

void exiftool_worker::read_standard_error()
{
    // Always read, so a long run full of warnings never fills the pipe.
    const QByteArray text = process->readAllStandardError();
    if (exiftool_log().isDebugEnabled()) {
        const QByteArray said = exiftool_answer_framing::without_error_markers(text, error_token).trimmed();
        if (!said.isEmpty())
            qCDebug(exiftool_log(), "cerr: '%s'", said.constData());
    }
    error_output.append(text);
    if (!busy)
        return;
    error_output.find_part();
    finish_head_task();
}

void exiftool_worker::finish_head_task()
{
    // Both streams must have ended the command: the two pipes are read
    // independently, in either order.
    if (!busy || !output.has_part() || !error_output.has_part() || queue.isEmpty())
        return;
    const exiftool_task task = queue.takeFirst();
    const QByteArray text = output.take_part();
    const QByteArray errors = error_output.take_part();
    set_busy(false);
    if (!place_written(task, text, errors))
        report(task, text, errors, {});
    execute_task();
}

void exiftool_worker::report(const exiftool_task& task, const QByteArray& text, const QByteArray& errors,
                             const in_place_write::outcome& placed)
{
    const bool delivered = exif_response::use_if_alive(task.response, task.response_id, [&](exif_response& r) {
        r.data = text;
        r.error_output = errors;
        // Told as ExifTool's own warnings are: the file holds its new tags.
        if (!placed.warning.isEmpty())
            r.error_output += "Warning: " + placed.warning.toUtf8() + '\n';
        // The undo writes back only into a file that is still the one written.
        r.identity_after = placed.identity_after;
        if (placed.failure.isEmpty())
            r.mark_ready();
        else
            r.fail(task_aborted, placed.failure);
    });
    if (!delivered)
        qCCritical(exiftool_log(), "%s: Current task response object was unset!", Q_FUNC_INFO);
}

bool exiftool_worker::place_written(const exiftool_task& task, const QByteArray& text, const QByteArray& errors)
{
    // ExifTool has finished with the photo: only Datewell changes it now.
    if (!write_in_progress)
        return false;
    const in_place_write write = *write_in_progress;
    write_in_progress.reset();
    // A write ExifTool refused, did in part or found nothing to do in leaves
    // the photo as it is, its times included: its caller lists it as not
    // written.
    if (!exif_answer::counts_as_written(exif_answer::text(text), exif_answer::text(errors), task.written_tags,
                                        exiftool_arguments::file_argument(task.photo))) {
        const disk_call_watch::call call(disk_calls, write.photo());
        write.discard();
        return false;
    }
    bool claimed = false;
    exif_response::use_if_alive(task.response, task.response_id, [&](exif_response& r) { claimed = r.claim(); });
    if (!claimed) {
        // Its caller stopped waiting and was told that the file was left as
        // it was.
        qCWarning(exiftool_log(), "%s: Not putting the new version of '%s' in place: its caller gave up.",
                  Q_FUNC_INFO, qUtf8Printable(write.photo()));
        const disk_call_watch::call call(disk_calls, write.photo());
        write.discard();
        return false;
    }
    if (task.phase)
        task.phase->set(write_phase::checking);
    placer->place(write, task.phase, [task, text, errors](const in_place_write::outcome& placed) {
        for (const QString& said : {placed.failure, placed.warning})
            if (!said.isEmpty())
                qCWarning(exiftool_log(), "Putting a new version in place: %s", qUtf8Printable(said));
        report(task, text, errors, placed);
    });
    return true;
}

void exiftool_worker::forget_output()
{
    output.clear();
    error_output.clear();
}

void exiftool_worker::on_process_state_changed(QProcess::ProcessState state)
{
    if (verbose_enabled)
        qCDebug(exiftool_log(), "Process changed state to %d.", int(state));
}

void exiftool_worker::on_process_finished(int exit_code, QProcess::ExitStatus exit_status)
{
    if (verbose_enabled) {
        qCDebug(exiftool_log(), "Process finshed with code %d (%d).", exit_code, int(exit_status));
        const QByteArray err = printable(process->readAllStandardError());
        const QByteArray out = printable(process->readAllStandardOutput());
        qCDebug(exiftool_log(), "In stdout: '%s'.", out.constData());
        qCDebug(exiftool_log(), "In stderr: '%s'.", err.constData());
    }
    log_end(exit_code, exit_status);
    settle_interrupted_write();
    if (busy && !stopping)
        recover_head_task("exiftool ended before its answer");
}

void exiftool_worker::log_end(int exit_code, QProcess::ExitStatus exit_status) const
{
    const qint64 pid = process->last_child_pid();
    const QString how = exiftool_process::how_it_ended(exit_code, exit_status);
    if (stopping)
        qCInfo(exiftool_log(), "%s: exiftool (pid %lld) ended (%s), ended by Datewell: %s.", Q_FUNC_INFO, pid,
               qUtf8Printable(how), qUtf8Printable(end_reason));
    else if (abandoned.load())
        qCWarning(exiftool_log(), "%s: exiftool (pid %lld) ended (%s), killed by Datewell: its worker is held by a "
                                  "disk that does not answer.",
                  Q_FUNC_INFO, pid, qUtf8Printable(how));
    else if (busy && !queue.isEmpty())
        qCWarning(exiftool_log(), "%s: exiftool (pid %lld) ended (%s) while it worked on the %s command (request %d), "
                                  "not by Datewell: it ended by itself, or another program ended it.",
                  Q_FUNC_INFO, pid, qUtf8Printable(how), qUtf8Printable(queue.first().operation),
                  queue.first().response_id);
    else
        qCWarning(exiftool_log(), "%s: exiftool (pid %lld) ended (%s) while idle, not by Datewell: it ended by "
                                  "itself, or another program ended it.",
                  Q_FUNC_INFO, pid, qUtf8Printable(how));
}

void exiftool_worker::settle_interrupted_write()
{
    // The child ended before it answered a write: the photo is untouched, and
    // what the child made of the new version is not known to be complete.
    if (!write_in_progress)
        return;
    const in_place_write write = *write_in_progress;
    write_in_progress.reset();
    const disk_call_watch::call call(disk_calls, write.photo());
    write.discard();
}

void exiftool_worker::check_abandoned_task()
{
    if (!busy || queue.isEmpty() || head_response_alive())
        return;
    // The caller gave up on the command in progress; a child that still works
    // on it (or hangs) would hold up every later command.
    const exiftool_task task = queue.takeFirst();
    qCWarning(exiftool_log(), "%s: The caller of the %s command (request %d) gave up; restarting exiftool.",
              Q_FUNC_INFO, qUtf8Printable(task.operation), task.response_id);
    set_busy(false);
    send_restart(QStringLiteral("its caller gave up on the %1 command (request %2), which it still works on or "
                                "hangs in; a new exiftool takes the next commands")
                     .arg(task.operation)
                     .arg(task.response_id));
    execute_task();
}

void exiftool_worker::recover_head_task(const char* reason)
{
    set_busy(false);
    forget_output();
    if (queue.isEmpty())
        return;

    exiftool_task& task = queue.first();
    ++task.attempts;
    // The task may be failed and gone below.
    const QString ended_for = QStringLiteral("the %1 command (request %2)").arg(task.operation).arg(task.response_id);
    if (task.attempts >= max_attempts || !head_response_alive()) {
        qCWarning(exiftool_log(), "%s: The %s command (request %d) failed: %s.", Q_FUNC_INFO,
                  qUtf8Printable(task.operation), task.response_id, reason);
        fail_head_task();
    } else {
        qCWarning(exiftool_log(), "%s: The %s command (request %d) is sent again to a new exiftool: %s.", Q_FUNC_INFO,
                  qUtf8Printable(task.operation), task.response_id, reason);
    }
    if (queue.isEmpty())
        return;
    send_restart(QStringLiteral("a new exiftool takes the commands after %1: %2").arg(ended_for, QLatin1String(reason)));
    schedule_execute(retry_delay_ms);
}

void exiftool_worker::fail_head_task()
{
    const exiftool_task task = queue.takeFirst();
    exif_response::use_if_alive(task.response, task.response_id, [](exif_response& r) { r.mark_error(task_aborted); });
}

void exiftool_worker::fail_all_tasks()
{
    while (!queue.isEmpty())
        fail_head_task();
    set_busy(false);
}

QString exiftool_worker::unanswered_disk_call(int ms) const
{
    return disk_calls.unanswered_for(ms);
}

bool exiftool_worker::disk_call_unanswered(const QString& photo, int ms) const
{
    return (!photo.isEmpty() && disk_calls.unanswered_for(ms) == photo) || placer->unanswered(photo, ms);
}

unanswered_call exiftool_worker::unanswered(int ms) const
{
    QString photo = disk_calls.unanswered_for(ms);
    if (photo.isEmpty())
        photo = placer->unanswered_for(ms);
    if (!photo.isEmpty())
        return {photo};
    return sent_request.unanswered_for(ms);
}

void exiftool_worker::give_up_on_disk_call(const QString& photo)
{
    disk_calls.give_up(photo);
}

QString exiftool_worker::disk_call_given_up() const
{
    return disk_calls.given_up_on();
}

} // namespace orv
