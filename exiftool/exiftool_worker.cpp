#include "exiftool/exiftool_worker.h"

#include "exiftool/exif_response.h"
#include "exiftool/exiftool_log.h"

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
constexpr int restart_stop_wait_ms = 500;
constexpr int retry_delay_ms = 250;
constexpr int abandon_check_interval_ms = 1000;
constexpr int kill_wait_ms = 2000;

// Trimmed and cut at the first NUL byte, for the end-of-process diagnostics.
QByteArray printable(QByteArray bytes)
{
    const int nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    return bytes.trimmed();
}

} // namespace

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
    : process(new exiftool_process(this))
    , error_token(QByteArray::number(QRandomGenerator::system()->generate64(), 16))
    , abandon_check(new QTimer(this))
{
    process->setReadChannel(QProcess::StandardOutput);
    connect(process, &QProcess::readyReadStandardOutput, this, &exiftool_worker::read_output);
    process->setProgram(program);
    process->setArguments(arguments);

    connect(process, &QProcess::readyReadStandardError, this, &exiftool_worker::read_standard_error);
    connect(process, &QProcess::stateChanged, this, &exiftool_worker::on_process_state_changed);
    connect(process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
            &exiftool_worker::on_process_finished);

    abandon_check->setInterval(abandon_check_interval_ms);
    connect(abandon_check, &QTimer::timeout, this, &exiftool_worker::check_abandoned_task);
}

exiftool_worker::~exiftool_worker()
{
    shutdown();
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
    return {script,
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
    process->start(QIODevice::ReadWrite);
    const bool started = process->waitForStarted(first_start_wait_ms);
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

bool exiftool_worker::send_restart()
{
    end_process(restart_stop_wait_ms);
    forget_output(); // whatever the old process still said belongs to no command
    stopping = false;

    process->start(QIODevice::OpenMode(start_mode));
    qCDebug(exiftool_log(), "%s: Waiting for exiftool to start.", Q_FUNC_INFO);
    if (!process->waitForStarted(restart_wait_ms))
        qCWarning(exiftool_log(), "%s: Could not start exiftool: %s (%d).", Q_FUNC_INFO,
                  qUtf8Printable(process->errorString()), int(process->error()));
    note_start_result();
    return process->state() == QProcess::Running;
}

bool exiftool_worker::shutdown()
{
    stopping = true;
    const int max_iterations = busy ? 5 : 25;
    const int wait_ms = busy ? 1000 : 200;
    int iterations = 0;
    if (process->state() != QProcess::NotRunning) {
        do {
            // A stopped child would let every stop attempt pass unheard:
            // quitting does not wait for it.
            if (process->is_stopped()) {
                qCDebug(exiftool_log(), "%s: Process is stopped; sending kill signal.", Q_FUNC_INFO);
                process->kill();
                break;
            }
            if (write(QString::fromLatin1(stop_command)) != Written)
                qCDebug(exiftool_log(), "%s: Failed to write close command.", Q_FUNC_INFO);
            if (process->waitForFinished(wait_ms)) {
                qCDebug(exiftool_log(), "%s: Process finished on iteration %d", Q_FUNC_INFO, iterations);
            } else {
                ++iterations;
                if (iterations < max_iterations) {
                    qCDebug(exiftool_log(), "%s: Sending interrupt signal to process.", Q_FUNC_INFO);
                    process->interrupt();
                } else {
                    qCDebug(exiftool_log(), "%s: Sending kill signal to process.", Q_FUNC_INFO);
                    process->kill();
                }
            }
        } while (process->state() != QProcess::NotRunning && iterations < max_iterations);
    }
    // Only once the child is gone may what it left of a write be settled. A
    // wait can end early on the broken input pipe of a killed child, hence
    // the deadline.
    const QDeadlineTimer killed(kill_wait_ms);
    while (process->state() != QProcess::NotRunning && !killed.hasExpired())
        process->waitForFinished(int(killed.remainingTime()));
    qCDebug(exiftool_log(), "%s: Did %d iterations, state: %d", Q_FUNC_INFO, iterations, int(process->state()));
    if (process->state() == QProcess::NotRunning)
        settle_interrupted_write();

    // Nobody answers the queued commands any more: their callers learn it now.
    fail_all_tasks();
    forget_output();
    stopping = false;
    return process->state() == QProcess::NotRunning;
}

void exiftool_worker::add_task(exif_response* response, QString operation, QByteArray data)
{
    exiftool_task task;
    task.operation = operation;
    task.response = response;
    task.response_id = response ? response->id : 0;
    task.data = data;
    if (operation == exiftool_task::write_operation())
        exif_response::use_if_alive(response, task.response_id, [&](exif_response& r) {
            task.photo = r.file;
            task.photo_as_read = r.written_only_if;
            task.new_version = r.new_version;
            task.file_modify_date = r.file_modify_date;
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

bool exiftool_worker::withdraw(exif_response* response, int id)
{
    for (int i = busy ? 1 : 0; i < queue.size(); ++i) {
        if (queue.at(i).response == response && queue.at(i).response_id == id) {
            const exiftool_task task = queue.takeAt(i);
            exif_response::use_if_alive(task.response, task.response_id,
                                        [](exif_response& r) { r.mark_error(task_aborted); });
            return true;
        }
    }
    return false;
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
    if (busy)
        abandon_check->start();
    else
        abandon_check->stop();
}

void exiftool_worker::schedule_execute(int delay_ms)
{
    QTimer::singleShot(delay_ms, Qt::PreciseTimer, this, &exiftool_worker::execute_task);
}

QString exiftool_worker::why_photo_changed(const exiftool_task& task, const std::optional<file_identity>& now)
{
    if (!task.photo_as_read)
        return {};
    if (!now)
        return QCoreApplication::translate("orv::exiftool", "\"%1\" no longer exists.").arg(task.photo);
    if (*now == *task.photo_as_read)
        return {};
    return QCoreApplication::translate("orv::exiftool",
                                       "\"%1\" was changed by another program while it waited to be written; it "
                                       "was left as it is.")
        .arg(task.photo);
}

void exiftool_worker::execute_task()
{
    while (!busy && !queue.isEmpty()) {
        const exiftool_task& task = queue.first();
        if (!head_response_alive()) {
            qCCritical(exiftool_log(), "%s: Current %s task response object was unset!", Q_FUNC_INFO,
                       qUtf8Printable(task.operation));
            queue.removeFirst();
            continue;
        }
        const bool writes_photo = task.operation == exiftool_task::write_operation() && !task.photo.isEmpty();
        const std::optional<file_identity> photo_now =
            writes_photo ? file_identity::of(task.photo) : std::optional<file_identity>();
        const QString changed = why_photo_changed(task, photo_now);
        if (!changed.isEmpty()) {
            qCWarning(exiftool_log(), "%s: Not sending the %s command: %s", Q_FUNC_INFO,
                      qUtf8Printable(task.operation), qUtf8Printable(changed));
            exif_response::use_if_alive(task.response, task.response_id,
                                        [&](exif_response& r) { r.fail(task_aborted, changed); });
            queue.removeFirst();
            continue;
        }
        write_in_progress.reset();
        if (writes_photo) {
            write_in_progress =
                in_place_write::begin(task.photo, task.new_version, task.file_modify_date, photo_now);
            if (!write_in_progress) {
                const QString in_the_way =
                    QCoreApplication::translate("orv::exiftool",
                                                "\"%1\" is in the way of the new version of \"%2\"; the file was "
                                                "left as it is.")
                        .arg(task.new_version, task.photo);
                qCWarning(exiftool_log(), "%s: Not sending the %s command: %s", Q_FUNC_INFO,
                          qUtf8Printable(task.operation), qUtf8Printable(in_the_way));
                exif_response::use_if_alive(task.response, task.response_id,
                                            [&](exif_response& r) { r.fail(task_aborted, in_the_way); });
                queue.removeFirst();
                continue;
            }
        }
        set_busy(true);
        output.expect(gen_marker(task.response_id));
        error_output.expect(gen_error_marker(task.response_id));
        // "-echo4" prints its text on standard error once the command is done:
        // everything before it there belongs to this command.
        const QByteArray command =
            "-echo4\n" + error_output.marker() + task.data + gen_execute(task.response_id);
        const WriteResult result = write(QString::fromUtf8(command));
        if (result == Written)
            return;
        qCCritical(exiftool_log(), "%s: Failed to write data to exiftool process. result=%d.", Q_FUNC_INFO,
                   int(result));
        // Part of a command may sit in the child's input: it must never run,
        // so the child goes without being asked to finish its input.
        if (result == Incomplete)
            stop_process();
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
    const QString failure = complete_write(task);
    const bool delivered = exif_response::use_if_alive(task.response, task.response_id, [&](exif_response& r) {
        r.data = text;
        r.error_output = errors;
        if (failure.isEmpty())
            r.mark_ready();
        else
            r.fail(task_aborted, failure);
    });
    if (!delivered)
        qCCritical(exiftool_log(), "%s: Current task response object was unset!", Q_FUNC_INFO);
    execute_task();
}

QString exiftool_worker::complete_write(const exiftool_task& task)
{
    // ExifTool has finished with the photo: only Datewell changes it now.
    if (!write_in_progress)
        return {};
    const in_place_write write = *write_in_progress;
    write_in_progress.reset();
    bool claimed = false;
    exif_response::use_if_alive(task.response, task.response_id, [&](exif_response& r) { claimed = r.claim(); });
    if (!claimed) {
        // Its caller stopped waiting and was told that the file was left as
        // it was.
        qCWarning(exiftool_log(), "%s: Not putting the new version of '%s' in place: its caller gave up.",
                  Q_FUNC_INFO, qUtf8Printable(write.photo()));
        write.discard();
        return {};
    }
    const in_place_write::outcome outcome = write.put_in_place();
    if (!outcome.failure.isEmpty())
        qCWarning(exiftool_log(), "%s: %s", Q_FUNC_INFO, qUtf8Printable(outcome.failure));
    return outcome.failure;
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
    settle_interrupted_write();
    if (busy && !stopping)
        recover_head_task("exiftool ended before its answer");
}

void exiftool_worker::settle_interrupted_write()
{
    // The child ended before it answered a write: the photo is untouched, and
    // what the child made of the new version is not known to be complete.
    if (!write_in_progress)
        return;
    const in_place_write write = *write_in_progress;
    write_in_progress.reset();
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
    send_restart();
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
    send_restart();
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

void exiftool_worker::stop_process()
{
    // No stop command: part of a command may sit in the child's input, and
    // it must never run.
    stopping = true;
    process->interrupt();
    if (!process->waitForFinished(restart_stop_wait_ms))
        process->kill();
    process->waitForFinished(restart_stop_wait_ms);
    stopping = false;
}

void exiftool_worker::end_process(int stop_wait_ms)
{
    // The stop command ends an idle child; an interrupt one that is busy or
    // hangs, the way it removes its temporary file; the kill one that is
    // stopped or ignores both.
    stopping = true;
    if (process->state() != QProcess::NotRunning) {
        write(QString::fromLatin1(stop_command));
        if (!process->waitForFinished(stop_wait_ms)) {
            process->interrupt();
            if (!process->waitForFinished(stop_wait_ms))
                process->kill();
        }
    }
    while (process->state() != QProcess::NotRunning)
        process->waitForFinished(stop_wait_ms);
    stopping = false;
}

} // namespace orv
