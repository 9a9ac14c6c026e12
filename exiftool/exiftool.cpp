#include "exiftool/exiftool.h"

#include "exiftool/exif_answer.h"
#include "exiftool/exif_response.h"
#include "exiftool/exiftool_arguments.h"
#include "exiftool/exiftool_log.h"
#include "exiftool/exiftool_task.h"
#include "exiftool/exiftool_worker.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QFileInfo>
#include <QMutex>
#include <QThread>

#include <atomic>
#include <optional>

namespace orv {

namespace {

constexpr const char* sig_init = "void orv::exiftool_worker_init()";
constexpr const char* sig_start_task =
    "static exif_response *orv::exiftool::start_task(const QString &, const QString &, const QByteArray &)";
constexpr const char* sig_write_tags = "static bool orv::exiftool::write_tags(const QString &, const exif_tag_map &, QString *)";
constexpr const char* sig_shutdown = "static void orv::exiftool::shutdown(bool)";
constexpr const char* sig_read = "exif_tag_map orv::{anonymous}::read(const QString &, const QString &, const QStringList &)";
constexpr const char* sig_write_tags_async =
    "static exif_response *orv::exiftool::write_tags_async(const QString &, const exif_tag_map &)";

std::atomic<int> request_timeout_ms{60000};
constexpr unsigned long thread_join_wait_ms = 10000;

// Guarded by exiftool_worker_mutex(): the worker and its thread exist from
// the first request until shutdown.
exiftool_worker* exiftool_worker_instance = nullptr;
QThread* exiftool_worker_thread = nullptr;
std::atomic<int> exiftool_request_counter{0};

QMutex& exiftool_worker_mutex()
{
    static QMutex mutex;
    return mutex;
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

// A request whose command cannot be sent ends as failed at once, without a
// byte reaching ExifTool.
exif_response* submit(const QString& file, const QString& operation, const std::optional<QByteArray>& command)
{
    if (command)
        return exiftool::start_task(file, operation, *command);
    exif_response* response = new_response(file);
    response->mark_error(task_aborted);
    return response;
}

// What ExifTool wrote for one request on its two streams.
struct reply
{
    QString text;   // standard output: the answer
    QString errors; // standard error: warnings and errors
};

// Waits for the reply; the response is deleted later in every case. Without
// a reply, `error` (when given) tells why.
std::optional<reply> wait_for_reply(exif_response* response, exif_error* error = nullptr)
{
    std::optional<reply> result;
    if (response->await(request_timeout_ms))
        result = reply{exif_answer::text(response->data), exif_answer::text(response->error_output)};
    else if (error)
        *error = response->error_code;
    response->deleteLater();
    return result;
}

std::optional<QString> wait_for_answer(exif_response* response)
{
    const std::optional<reply> result = wait_for_reply(response);
    return result ? std::optional<QString>(result->text) : std::nullopt;
}

// Why `file` is not sent to ExifTool at all; empty when it may be.
QString refusal(const QString& file, bool writing)
{
    if (!exiftool::addressable(file))
        return QCoreApplication::translate(
                   "orv::exiftool",
                   "The name of \"%1\" holds bytes that are not UTF-8; the file cannot be named to ExifTool.")
            .arg(file);
    if (writing && !QFileInfo(file).isFile())
        return QCoreApplication::translate("orv::exiftool", "\"%1\" is not a regular file; only files are written.")
            .arg(file);
    return {};
}

bool refused(const QString& file, bool writing, const char* signature, QString* reason = nullptr)
{
    const QString why = refusal(file, writing);
    if (why.isEmpty())
        return false;
    qCWarning(exiftool_log(), "%s: Refused: %s", signature, qUtf8Printable(why));
    if (reason)
        *reason = why;
    return true;
}

// Queues the read of a file that may be read; its response at once.
exif_response* submit_read(const QString& file, const QString& operation, QStringList arguments)
{
    exiftool_worker_init();
    arguments << exiftool_arguments::file_argument(file);
    return submit(file, operation, exiftool_arguments::encode(arguments));
}

exif_tag_map await_tags(exif_response* response)
{
    const std::optional<QString> answer = wait_for_answer(response);
    return answer ? exif_answer::parse_tags(*answer) : exif_tag_map();
}

exif_tag_map read(const QString& file, const QString& operation, const QStringList& arguments)
{
    if (refused(file, false, sig_read))
        return {};
    return await_tags(submit_read(file, operation, arguments));
}

// With group names, "-a" keeps tags that share a name in different groups
// (IPTC:DateCreated beside XMP-photoshop:DateCreated, ExifIFD: beside
// IFD0:DateTimeOriginal). Without it ExifTool reports only one of them, and
// a fix or undo built from the map would miss or delete the others.
QStringList all_tags_arguments(bool group1)
{
    return group1 ? QStringList{QStringLiteral("-a"), QStringLiteral("-G1")} : QStringList();
}

// Queues the write of a file that may be written; its response at once.
exif_response* submit_write(const QString& file, const exif_tag_map& tags)
{
    exiftool_worker_init();
    QStringList arguments{exiftool_arguments::file_argument(file), QStringLiteral("-overwrite_original_in_place"),
                          QStringLiteral("-m")};
    for (auto it = tags.cbegin(); it != tags.cend(); ++it)
        arguments << QLatin1Char('-') + it.key() + QLatin1Char('=') + it.value();

    std::optional<QByteArray> command = exiftool_arguments::encode(arguments);
    if (command)
        command->prepend('\n');
    return submit(file, exiftool_task::write_operation(), command);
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
    qCInfo(exiftool_log(), "%s: Worker started: %s (thread=%p).", sig_init, started ? "Ok" : "Failed",
           static_cast<void*>(exiftool_worker_thread));

    if (QCoreApplication* app = QCoreApplication::instance()) {
        QObject::connect(app, &QCoreApplication::aboutToQuit, exiftool_worker_thread, &shutdown_exiftool_on_quit,
                         Qt::DirectConnection);
        qAddPostRoutine(&shutdown_exiftool_at_exit);
    }
}

exiftool::~exiftool() = default;

bool exiftool::addressable(const QString& path)
{
    return !path.contains(QChar::ReplacementCharacter);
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
    bool queued = false;
    {
        // Held so the worker cannot be destroyed by a shutdown on another
        // thread while the task is handed over.
        QMutexLocker lock(&exiftool_worker_mutex());
        queued = exiftool_worker_instance
                 && QMetaObject::invokeMethod(exiftool_worker_instance, "add_task", Qt::BlockingQueuedConnection,
                                              Q_ARG(orv::exif_response*, response), Q_ARG(QString, operation),
                                              Q_ARG(QByteArray, data));
    }
    if (!queued) {
        qCWarning(exiftool_log(), "%s: Failed to invoke add_task method in exiftool worker.", sig_start_task);
        response->mark_error(task_aborted);
    }
    return response;
}

exif_tag_map exiftool::read_tags(const QString& file, bool group1, bool verbose)
{
    const exif_tag_map tags = read(file, QStringLiteral("read"), all_tags_arguments(group1));
    if (verbose && exiftool_log().isDebugEnabled()) {
        QString line;
        QDebug(&line) << file << tags;
        qCDebug(exiftool_log(), "%s", qUtf8Printable(line));
    }
    return tags;
}

exif_response* exiftool::read_tags_async(const QString& file, bool group1)
{
    if (refused(file, false, sig_read))
        return submit(file, QStringLiteral("read"), std::nullopt);
    return submit_read(file, QStringLiteral("read"), all_tags_arguments(group1));
}

exif_tag_map exiftool::tags_read_by(exif_response* response)
{
    return await_tags(response);
}

exif_tag_map exiftool::read_specific_tags(const QString& file, const QStringList& names)
{
    QStringList arguments;
    for (const QString& name : names)
        arguments << QLatin1Char('-') + name;
    return read(file, QStringLiteral("read specific tags"), arguments);
}

exif_response* exiftool::write_tags_async(const QString& file, const exif_tag_map& tags)
{
    QString why;
    if (refused(file, true, sig_write_tags_async, &why)) {
        exif_response* response = submit(file, exiftool_task::write_operation(), std::nullopt);
        response->refusal = why;
        return response;
    }
    return submit_write(file, tags);
}

bool exiftool::write_tags(const QString& file, const exif_tag_map& tags, QString* reason)
{
    if (reason)
        reason->clear();
    if (refused(file, true, sig_write_tags, reason))
        return false;
    return tags_written_by(submit_write(file, tags), tags, reason);
}

bool exiftool::tags_written_by(exif_response* response, const exif_tag_map& tags, QString* reason)
{
    const QString file = response->file;
    if (reason)
        *reason = response->refusal;
    if (!response->refusal.isEmpty()) {
        response->deleteLater();
        return false;
    }
    exif_error error = task_no_error;
    const std::optional<reply> result = wait_for_reply(response, &error);
    if (!result) {
        // ExifTool may have hung after writing the file, or half-way through.
        if (reason && error == task_timed_out)
            *reason = QCoreApplication::translate("orv::exiftool",
                                                  "ExifTool gave no answer within 60 seconds; the file may have "
                                                  "been changed all the same.");
        return false;
    }

    const QStringList problems = exif_answer::write_problems(result->errors, tags);
    const bool not_updated = exif_answer::reports_failed_write(result->text);
    if (!not_updated && problems.isEmpty())
        return true;

    if (not_updated)
        qCWarning(exiftool_log(), "%s: Failed to execute command on '%s': '%s'.", sig_write_tags,
                  qUtf8Printable(file), qUtf8Printable(result->text));
    else
        qCWarning(exiftool_log(), "%s: ExifTool did not write every tag into '%s': '%s'.", sig_write_tags,
                  qUtf8Printable(file), qUtf8Printable(problems.join(QLatin1String("; "))));
    if (reason)
        *reason = !problems.isEmpty() ? problems.join(QLatin1Char('\n')) : result->errors.trimmed();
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
    request_timeout_ms.store(ms);
}

void exiftool::shutdown(bool deferred)
{
    QMutexLocker lock(&exiftool_worker_mutex());
    if (!exiftool_worker_thread)
        return;

    bool stopped = false;
    if (!QMetaObject::invokeMethod(exiftool_worker_instance, "shutdown", Qt::BlockingQueuedConnection,
                                   Q_RETURN_ARG(bool, stopped)))
        qCWarning(exiftool_log(), "Failed to call shutdown method on exiftool worker");
    qCInfo(exiftool_log(), "%s: Worker shutdown: %s", sig_shutdown, stopped ? "Ok" : "Failed");

    // The worker belongs to the worker thread: deleted there as the thread
    // finishes (deferred), or here once the thread has ended.
    if (deferred)
        exiftool_worker_instance->deleteLater();
    exiftool_worker_thread->quit();
    if (!exiftool_worker_thread->wait(thread_join_wait_ms)) {
        qCWarning(exiftool_log(), "%s: The worker thread did not end within %lu ms; still waiting.", sig_shutdown,
                  thread_join_wait_ms);
        exiftool_worker_thread->wait();
    }
    if (!deferred)
        delete exiftool_worker_instance;
    exiftool_worker_instance = nullptr;

    if (deferred)
        exiftool_worker_thread->deleteLater();
    else
        delete exiftool_worker_thread;
    exiftool_worker_thread = nullptr;
}

} // namespace orv
