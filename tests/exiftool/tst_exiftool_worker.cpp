// The stay-open worker against a scripted stand-in for ExifTool: framing,
// answers split or shared between reads, responses that go away, a child
// that dies, hangs or cannot start, and the shutdown iterations.

#include "exiftool/exif_response.h"
#include "exiftool/exiftool_worker.h"
#include "support/child_process.h"
#include "support/message_capture.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <memory>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>

using orv::exif_response;
using orv::exiftool_worker;
using response_ptr = std::unique_ptr<exif_response>;

namespace {

QString stand_in_script()
{
    return QStringLiteral(DATEWELL_SOURCE_DIR "/tests/exiftool/stand_in_exiftool.pl");
}

// A worker on its own thread, reached the way the bridge reaches it.
class worker_on_thread
{
public:
    // Starts the thread before moving the worker onto it, because a BlockingQueuedConnection call
    // needs the receiver's thread to be running an event loop. The worker has no parent, so
    // moveToThread can move it. The constructor returns only after start has run on the worker
    // thread, and its result is left in started.
    explicit worker_on_thread(const QStringList& arguments, const QString& program = QStringLiteral("perl"))
    {
        thread.start();
        worker = new exiftool_worker(program, arguments);
        worker->moveToThread(&thread);
        QMetaObject::invokeMethod(worker, "start", Qt::BlockingQueuedConnection, Q_RETURN_ARG(bool, started));
    }
    // Stops the child and joins the thread if the test did not already call stop().
    ~worker_on_thread() { stop(); }

    // Returns what shutdown reported. A second call finds worker null and returns true without
    // invoking anything, so the destructor after an explicit stop() is harmless.
    bool stop()
    {
        if (!worker)
            return true;
        bool stopped = false;
        // Blocks until shutdown has finished on the worker thread, so any response it fails is
        // already marked when stop() returns.
        QMetaObject::invokeMethod(worker, "shutdown", Qt::BlockingQueuedConnection, Q_RETURN_ARG(bool, stopped));
        // Deletion is left to the worker's own thread rather than done from the test thread.
        worker->deleteLater();
        thread.quit();
        // Waits for the thread to finish, because destroying a QThread that still runs aborts the
        // program.
        thread.wait();
        worker = nullptr;
        return stopped;
    }

    // Hands the worker a raw pointer to a response the test owns. add_task is queued and blocks
    // until the worker has taken it. A test can reset the returned pointer to make a response
    // vanish while its command waits or runs.
    response_ptr send(int id, const QByteArray& data, const QString& operation = QStringLiteral("read"),
                      const QString& file = QString())
    {
        response_ptr response(new exif_response);
        response->id = id;
        response->file = file;
        QMetaObject::invokeMethod(worker, "add_task", Qt::BlockingQueuedConnection,
                                  Q_ARG(orv::exif_response*, response.get()), Q_ARG(int, id),
                                  Q_ARG(QString, operation), Q_ARG(QByteArray, data));
        return response;
    }

    // A write of `photo`, as the bridge sends it, with a new version that
    // ExifTool writes into a private folder beside it.
    response_ptr send_write(int id, const QString& photo, const QByteArray& data)
    {
        // Differs from send() only in the file, in makes_new_version being set, and in the
        // operation being "write".
        response_ptr response(new exif_response);
        response->id = id;
        response->file = photo;
        response->makes_new_version = true;
        QMetaObject::invokeMethod(worker, "add_task", Qt::BlockingQueuedConnection,
                                  Q_ARG(orv::exif_response*, response.get()), Q_ARG(int, id),
                                  Q_ARG(QString, QStringLiteral("write")), Q_ARG(QByteArray, data));
        return response;
    }

    // The private folders of Datewell's beside `photo`.
    static QStringList private_folders_beside(const QString& photo)
    {
        // QDir::Hidden is needed because the names start with a dot, and without it entryList
        // would not list them. Only folders are listed, so a file with such a name is not counted.
        return QDir(QFileInfo(photo).path()).entryList({QStringLiteral(".datewell-*")}, QDir::Dirs | QDir::Hidden);
    }

    // Declared before worker and started, so it exists before the constructor starts it.
    QThread thread;
    // Owned by nobody until stop() hands it to deleteLater. It is null once stopped, which is what
    // makes stop() idempotent.
    exiftool_worker* worker = nullptr;
    // False when start reported failure, as with a program path that does not exist.
    bool started = false;
};

// A missing or unreadable file reads as empty, so a child that never logged anything compares
// equal to an empty log.
QByteArray read_file(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Creates an empty file, or truncates one. A failed QVERIFY returns only from this helper, but the
// failure is still recorded for the running test.
void touch(const QString& path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

} // namespace

class tst_exiftool_worker : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void framing_data();
    void framing();
    void answers_data();
    void answers();
    void output_after_the_marker_begins_the_next_answer();
    void standard_error_goes_to_its_own_command();
    void output_before_the_first_command_begins_the_first_answer();
    void response_deleted_before_its_command_was_written();
    void response_deleted_while_its_command_runs();
    void command_with_a_nul_byte_is_refused();
    void child_killed_during_a_command_is_restarted();
    void child_that_keeps_dying_fails_the_command();
    void child_that_cannot_start_fails_requests_quickly();
    void child_ended_during_a_write_leaves_no_temporary_file_data();
    void child_ended_during_a_write_leaves_no_temporary_file();
    void write_after_an_idle_child_ended_gets_a_folder_of_its_own();
    void shutdown_iterations_data();
    void shutdown_iterations();
    void stopped_child_is_killed_at_shutdown_without_stop_attempts();
    void every_end_of_exiftool_is_logged_data();
    void every_end_of_exiftool_is_logged();

private:
    // Recreated by init() before each test function and each data row, so every case gets a fresh
    // folder and an empty stdin log. The previous folder is removed when the pointer is replaced.
    std::unique_ptr<QTemporaryDir> dir;
    QString log_path() const { return dir->filePath(QStringLiteral("stdin.log")); }
    QStringList stand_in(const QStringList& options = {}) const
    {
        return QStringList{stand_in_script(), QStringLiteral("--log=") + log_path()} + options;
    }
};

void tst_exiftool_worker::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
}

void tst_exiftool_worker::framing_data()
{
    // The second column is what follows the error marker in the log for a command
    // "-G1\n/a/b.jpg\n" sent with that id.
    QTest::addColumn<int>("id");
    QTest::addColumn<QByteArray>("written");
    // The data already ends in a newline, so the worker's "\n-execute<id>\n" leaves an empty line.
    // For id 12 the log ends "/a/b.jpg\n\n-execute12\n".
    QTest::newRow("id 0") << 0 << QByteArray("-G1\n/a/b.jpg\n\n-execute0\n");
    QTest::newRow("id 12") << 12 << QByteArray("-G1\n/a/b.jpg\n\n-execute12\n");
}

void tst_exiftool_worker::framing()
{
    QFETCH(int, id);
    QFETCH(QByteArray, written);
    worker_on_thread child(stand_in());
    QVERIFY(child.started);
    response_ptr response = child.send(id, "-G1\n/a/b.jpg\n");
    QVERIFY(response->await(10000));
    // The command asks for the line that ends its standard-error output first.
    const QByteArray error_marker = child.worker->gen_error_marker(id);
    // The log holds exactly this one command, because the folder and the child are fresh. The
    // error-marker line is written before the command's own data.
    QCOMPARE(read_file(log_path()), "-echo4\n" + error_marker + written);
    // For id 12 the stdout marker is exactly "{ready12}\n".
    QCOMPARE(child.worker->gen_marker(id), QStringLiteral("{ready%1}\n").arg(id).toUtf8());
    // Only the ends of the error marker are fixed, so the part between "{stderr<id>-" and "}\n" is
    // left free to vary.
    QVERIFY(error_marker.startsWith(QStringLiteral("{stderr%1-").arg(id).toUtf8()));
    QVERIFY(error_marker.endsWith("}\n"));
}

void tst_exiftool_worker::answers_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QByteArray>("answer");
    QTest::newRow("lines") << QByteArray("say=-A=1\nsay=-B=2\n") << QByteArray("-A=1\n-B=2\n");
    QTest::newRow("marker split over two reads") << QByteArray("say=one\nsplit\n") << QByteArray("one\n");
    QTest::newRow("nothing before the marker") << QByteArray("") << QByteArray("");
    // A marker for id 1 is ordinary data for a command sent with id 7.
    QTest::newRow("text like another marker") << QByteArray("say={ready1}\n") << QByteArray("{ready1}\n");
    QTest::newRow("own marker inside a line") << QByteArray("say=-Directory=/a/{ready7}\nsay=-B=2\n")
                                              << QByteArray("-Directory=/a/{ready7}\n-B=2\n");
}

void tst_exiftool_worker::answers()
{
    QFETCH(QByteArray, command);
    QFETCH(QByteArray, answer);
    worker_on_thread child(stand_in());
    // Every row uses id 7, which is what the "own marker" row relies on.
    response_ptr response = child.send(7, command);
    QVERIFY(response->await(10000));
    QCOMPARE(response->data, answer);
}

void tst_exiftool_worker::output_after_the_marker_begins_the_next_answer()
{
    worker_on_thread child(stand_in());
    response_ptr first = child.send(1, "say=a\nextra=early\n");
    QVERIFY(first->await(10000));
    response_ptr second = child.send(2, "say=b\n");
    QVERIFY(second->await(10000));
    QCOMPARE(first->data, QByteArray("a\n"));
    // The stray text is not dropped; it is joined to the front of the next answer, giving
    // "earlyb\n".
    QCOMPARE(second->data, QByteArray("earlyb\n"));
}

void tst_exiftool_worker::standard_error_goes_to_its_own_command()
{
    worker_on_thread child(stand_in());
    // All three commands are queued before any is awaited, so their standard-error output has to
    // be told apart by the per-command error markers, not by timing.
    response_ptr first = child.send(1, "warn=Warning: one\nsay=a\n");
    response_ptr second = child.send(2, "say=b\n");
    response_ptr third = child.send(3, "warn=Error: three\nsplit\n");
    for (exif_response* response : {first.get(), second.get(), third.get()})
        QVERIFY(response->await(10000));
    QCOMPARE(first->error_output, QByteArray("Warning: one\n"));
    // A command that writes nothing to standard error gets an empty error_output, even between two
    // that do.
    QCOMPARE(second->error_output, QByteArray());
    QCOMPARE(third->error_output, QByteArray("Error: three\n"));
    QCOMPARE(first->data, QByteArray("a\n"));
}

void tst_exiftool_worker::output_before_the_first_command_begins_the_first_answer()
{
    worker_on_thread child(stand_in({QStringLiteral("--greet")}));
    response_ptr response = child.send(0, "say=x\n");
    QVERIFY(response->await(10000));
    QCOMPARE(response->data, QByteArray("hello\nx\n"));
}

void tst_exiftool_worker::response_deleted_before_its_command_was_written()
{
    test_support::message_capture log;
    const QString gate = dir->filePath(QStringLiteral("gate"));
    worker_on_thread child(stand_in());
    response_ptr first = child.send(1, "wait-for=" + gate.toUtf8() + "\nsay=one\n");
    response_ptr dropped = child.send(2, "say=two\n");
    // Dropped while still queued, so the worker must skip it when its turn comes.
    dropped.reset();
    response_ptr third = child.send(3, "say=three\n");
    // The gate opens only after the third command is queued behind the dropped one.
    touch(gate);
    QVERIFY(first->await(10000));
    QVERIFY(third->await(10000));
    QCOMPARE(first->data, QByteArray("one\n"));
    QCOMPARE(third->data, QByteArray("three\n"));
    // The dropped command's data never reached the child's standard input.
    QVERIFY(!read_file(log_path()).contains("two"));
    QVERIFY(log.contains(QStringLiteral("Current read task response object was unset!")));
}

void tst_exiftool_worker::response_deleted_while_its_command_runs()
{
    // Whether the child still answers (the answer is dropped) or hangs (the
    // worker restarts it), the next command gets its own answer only.
    test_support::message_capture log;
    worker_on_thread child(stand_in());
    response_ptr hung = child.send(1, "say=one\nhang\n");
    hung.reset();
    response_ptr next = child.send(2, "say=two\n");
    // The longer limit leaves room for the worker to give up on the hung child and start a new
    // one.
    QVERIFY(next->await(20000));
    QCOMPARE(next->data, QByteArray("two\n"));
    QVERIFY(log.contains(QStringLiteral("gave up; restarting exiftool")));
}

void tst_exiftool_worker::command_with_a_nul_byte_is_refused()
{
    worker_on_thread child(stand_in());
    // The explicit length keeps the embedded NUL byte, which a plain char-pointer constructor
    // would end the array at.
    response_ptr refused = child.send(1, QByteArray("say=bad\0\n-all=\n", 16));
    // The command is refused rather than answered, so await fails and the error is task_aborted.
    QVERIFY(!refused->await(10000));
    QCOMPARE(refused->get_error(), orv::task_aborted);
    response_ptr next = child.send(2, "say=good\n");
    QVERIFY(next->await(10000));
    QCOMPARE(next->data, QByteArray("good\n"));
    // The child read the second command alone: nothing of the refused one.
    QCOMPARE(read_file(log_path()), "-echo4\n" + child.worker->gen_error_marker(2) + "say=good\n\n-execute2\n");
}

void tst_exiftool_worker::child_killed_during_a_command_is_restarted()
{
    const QString flag = dir->filePath(QStringLiteral("died"));
    worker_on_thread child(stand_in());
    response_ptr response = child.send(5, "die-once=" + flag.toUtf8() + "\nsay=again\n");
    QVERIFY(response->await(20000));
    QCOMPARE(response->data, QByteArray("again\n"));
    // Two copies of the execute line show that the same command was written once to each child.
    QCOMPARE(read_file(log_path()).count("-execute5\n"), 2);
}

void tst_exiftool_worker::child_that_keeps_dying_fails_the_command()
{
    worker_on_thread child(stand_in());
    response_ptr dying = child.send(1, "die\n");
    QVERIFY(!dying->await(20000));
    QCOMPARE(dying->get_error(), orv::task_aborted); // failed by the worker, not by the time-out
    // One copy of the execute line per attempt, so exactly max_attempts sends.
    QCOMPARE(read_file(log_path()).count("-execute1\n"), exiftool_worker::max_attempts);

    // After the failure the worker still starts a new child for the next command.
    response_ptr next = child.send(2, "say=alive\n");
    QVERIFY(next->await(20000));
    QCOMPARE(next->data, QByteArray("alive\n"));
}

void tst_exiftool_worker::child_that_cannot_start_fails_requests_quickly()
{
    test_support::message_capture log;
    // A program path in the empty test folder that does not exist, so start reports failure and
    // started stays false.
    worker_on_thread child({}, dir->filePath(QStringLiteral("no-such-perl")));
    QVERIFY(!child.started);
    QVERIFY2(child.worker->start_failure().contains(QStringLiteral("could not be started")),
             qPrintable(child.worker->start_failure()));
    // Two requests in a row show that the second also fails at hand-over, with no renewed start
    // attempt.
    for (int id = 0; id < 2; ++id) {
        response_ptr response = child.send(id, "say=x\n");
        // The limit is long, but await still returns false because the request is marked aborted,
        // not timed out.
        QVERIFY(!response->await(50000));
        QCOMPARE(response->get_error(), orv::task_aborted);
    }
    QVERIFY(log.contains(QStringLiteral("Could not start exiftool")));
    // Failed when handed over, without a try to write or restart per request.
    QVERIFY(log.contains(QStringLiteral("Not sending the read command")));
    QVERIFY(!log.contains(QStringLiteral("sent again")));
}

void tst_exiftool_worker::child_ended_during_a_write_leaves_no_temporary_file_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("killed from outside, then retried") << QStringLiteral("kill");
    QTest::newRow("stopped by shutdown") << QStringLiteral("shutdown");
    QTest::newRow("restarted after the caller gave up") << QStringLiteral("give up");
}

void tst_exiftool_worker::child_ended_during_a_write_leaves_no_temporary_file()
{
    QFETCH(QString, how);
    const QString photo = dir->filePath(QStringLiteral("photo.jpg"));
    // The photo must exist for a write of it to be set up.
    touch(photo);
    worker_on_thread child(stand_in());
    // The mark that the child has hung once lies outside the new version's
    // folder, which goes with the child.
    const QString seen = dir->filePath(QStringLiteral("photo.seen"));
    QFile::remove(seen);
    response_ptr write = child.send_write(1, photo,
                                          "seen=" + seen.toUtf8() + "\ntmp-hang=-o\nsay=written\n");
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(seen), 20000);
    const QStringList folders = worker_on_thread::private_folders_beside(photo);
    // Exactly one private folder, holding the temporary copy of the photo.
    QCOMPARE(folders.size(), 1);
    const QString temporary = dir->filePath(folders.first() + QStringLiteral("/photo.jpg"));
    QVERIFY(QFileInfo::exists(temporary));

    if (how == QLatin1String("kill")) {
        const QList<qint64> children =
            test_support::children_of(QCoreApplication::applicationPid(), QStringLiteral("stand_in_exiftool"));
        QCOMPARE(children.size(), 1);
        ::kill(pid_t(children.first()), SIGKILL);
        // Sent again; the stand-in answers without making a new version, so
        // nothing is put in place and the write is not counted as done.
        QVERIFY(!write->await(20000));
        // The resent command was answered, yet the write still fails because no new version was
        // made.
        QCOMPARE(write->data, QByteArray("written\n"));
        QVERIFY2(write->failure().contains(QStringLiteral("is gone")), qPrintable(write->failure()));
    } else if (how == QLatin1String("shutdown")) {
        // Shutdown aborts the write while the child is still hanging in it.
        QVERIFY(child.stop());
        QVERIFY(!write->await(20000));
    } else {
        // Dropping the response is how the caller gives up. The next command cannot run until the
        // worker has dealt with the hung child.
        write.reset();
        response_ptr next = child.send(2, "say=next\n");
        QVERIFY(next->await(20000));
    }
    // In all three cases nothing of the private folder is left beside the photo.
    QCOMPARE(worker_on_thread::private_folders_beside(photo), QStringList());
}

void tst_exiftool_worker::write_after_an_idle_child_ended_gets_a_folder_of_its_own()
{
    // The child ends between two requests (a crash, the out-of-memory
    // killer): the write cannot reach it and is sent again to a new child,
    // with a private folder of its own; the folder of the sending that never
    // arrived goes with it.
    const QString photo = dir->filePath(QStringLiteral("photo.jpg"));
    touch(photo);
    const QString log = dir->filePath(QStringLiteral("idle.log"));
    QFile::remove(log);
    worker_on_thread child(stand_in({QStringLiteral("--log=") + log}));
    // The first answer proves a child is running before it is killed.
    QVERIFY(child.send(1, "say=ready\n")->await(20000));
    const QList<qint64> children =
        test_support::children_of(QCoreApplication::applicationPid(), QStringLiteral("stand_in_exiftool"));
    QCOMPARE(children.size(), 1);
    ::kill(pid_t(children.first()), SIGKILL);
    QTRY_COMPARE_WITH_TIMEOUT(test_support::children_of(QCoreApplication::applicationPid(),
                                                        QStringLiteral("stand_in_exiftool")),
                              QList<qint64>(), 20000);

    response_ptr write = child.send_write(2, photo, "say=written\n");
    // The stand-in makes no new version: the write is sent, answered and
    // found without one, never refused for something in its way.
    QVERIFY(!write->await(20000));
    QVERIFY2(write->failure().contains(QStringLiteral("is gone")), qPrintable(write->failure()));
    // The write did reach the new child despite the dead one.
    QVERIFY(read_file(log).contains("say=written"));
    QCOMPARE(worker_on_thread::private_folders_beside(photo), QStringList());
}

void tst_exiftool_worker::shutdown_iterations_data()
{
    QTest::addColumn<bool>("busy");
    QTest::newRow("idle") << false;
    QTest::newRow("busy") << true;
}

void tst_exiftool_worker::shutdown_iterations()
{
    // An idle child gets the stop command, a busy one the interrupt; a child
    // that ignores them the kill, within seconds.
    QFETCH(bool, busy);
    test_support::message_capture log;
    worker_on_thread child(stand_in({QStringLiteral("--stubborn")}));
    // An answer proves the stand-in runs and already ignores SIGTERM.
    QVERIFY(child.send(0, "say=up\n")->await(10000));
    response_ptr response;
    if (busy) {
        const QString gate = dir->filePath(QStringLiteral("gate"));
        // The gate is never created, so the child stays busy with this command until shutdown.
        response = child.send(1, "wait-for=" + gate.toUtf8() + "\n");
    }
    QElapsedTimer stopping;
    stopping.start();
    QVERIFY(child.stop());
    // A stubborn child must still be ended within ten seconds.
    QVERIFY2(stopping.elapsed() < 10000, qPrintable(QString::number(stopping.elapsed())));
    QCOMPARE(log.contains(QStringLiteral("with an interrupt signal")), busy);
    QCOMPARE(log.contains(QStringLiteral("with the stop command")), !busy);
    QVERIFY(log.contains(QStringLiteral("sending kill signal")));
    if (busy) {
        // The command still in flight at shutdown is failed, not left waiting.
        QVERIFY(!response->await(10000));
        QCOMPARE(response->get_error(), orv::task_aborted);
    }
}

void tst_exiftool_worker::stopped_child_is_killed_at_shutdown_without_stop_attempts()
{
    test_support::message_capture log;
    worker_on_thread child(stand_in({QStringLiteral("--stubborn")}));
    QVERIFY(child.send(0, "say=up\n")->await(10000));
    const QList<qint64> stand_ins =
        test_support::children_of(QCoreApplication::applicationPid(), QStringLiteral("stand_in_exiftool"));
    QCOMPARE(stand_ins.size(), 1);
    ::kill(pid_t(stand_ins.first()), SIGSTOP);
    // SIGSTOP is delivered asynchronously, so this waits until the process shows as stopped before
    // stopping the worker.
    QTRY_VERIFY_WITH_TIMEOUT(test_support::process_stopped(stand_ins.first()), 30000);

    child.stop();
    // A stopped child is recognised as such and killed directly, without the interrupt or the stop
    // command.
    QVERIFY(log.contains(QStringLiteral("is stopped (by SIGSTOP or a debugger)")));
    QVERIFY(!log.contains(QStringLiteral("with an interrupt signal")));
    QVERIFY(!log.contains(QStringLiteral("with the stop command")));
    // The stopped child no longer exists after stop().
    QVERIFY(!test_support::process_alive(stand_ins.first()));
}

void tst_exiftool_worker::every_end_of_exiftool_is_logged_data()
{
    // What ends the child, and the parts of one line that says so at a level
    // shown by default (info or above); %1 is the child's process id.
    QTest::addColumn<QString>("end");
    QTest::addColumn<QStringList>("said");
    QTest::newRow("stopped as Datewell quits")
        << QStringLiteral("quit")
        << QStringList{QStringLiteral("exiftool (pid %1) ended (exit code 0)"), QStringLiteral("by Datewell"),
                       QStringLiteral("quits")};
    // Signal 2 is the interrupt the worker sends to a busy child when it gives up on a command.
    QTest::newRow("restarted after its caller gave up")
        << QStringLiteral("time-out")
        << QStringList{QStringLiteral("exiftool (pid %1) ended (killed by signal 2"), QStringLiteral("by Datewell"),
                       QStringLiteral("gave up on the read command (request 1)")};
    QTest::newRow("killed as it is stopped")
        << QStringLiteral("stopped")
        << QStringList{QStringLiteral("exiftool (pid %1) is stopped"), QStringLiteral("killing it")};
    QTest::newRow("killed by another program")
        << QStringLiteral("signal")
        << QStringList{QStringLiteral("exiftool (pid %1) ended (killed by signal 9"), QStringLiteral("not by Datewell")};
    QTest::newRow("ended by itself")
        << QStringLiteral("exit")
        << QStringList{QStringLiteral("exiftool (pid %1) ended (exit code 3)"), QStringLiteral("not by Datewell"),
                       QStringLiteral("read command (request 1)")};
}

void tst_exiftool_worker::every_end_of_exiftool_is_logged()
{
    QFETCH(QString, end);
    QFETCH(QStringList, said);
    test_support::message_capture log;
    worker_on_thread child(stand_in());
    QVERIFY(child.send(0, "say=up\n")->await(10000));
    const QList<qint64> stand_ins =
        test_support::children_of(QCoreApplication::applicationPid(), QStringLiteral("stand_in_exiftool"));
    QCOMPARE(stand_ins.size(), 1);
    const qint64 pid = stand_ins.first();
    for (QString& part : said)
        part = part.arg(pid);
    // Passes only when all the parts appear in one single message, not spread over several.
    const auto logged = [&] {
        const QStringList shown = log.messages(QtInfoMsg);
        return std::any_of(shown.cbegin(), shown.cend(), [&](const QString& line) {
            return std::all_of(said.cbegin(), said.cend(), [&](const QString& part) { return line.contains(part); });
        });
    };

    response_ptr response;
    if (end == QLatin1String("quit")) {
        QVERIFY(child.stop());
    } else if (end == QLatin1String("time-out")) {
        response = child.send(1, "hang\n");
        // Waits until the command has reached the child, so the worker sees it in flight when its
        // response is marked timed out.
        QTRY_VERIFY_WITH_TIMEOUT(read_file(log_path()).contains("-execute1\n"), 30000);
        response->mark_error(orv::task_timed_out); // as its time-out does
    } else if (end == QLatin1String("stopped")) {
        ::kill(pid_t(pid), SIGSTOP);
        QTRY_VERIFY_WITH_TIMEOUT(test_support::process_stopped(pid), 30000);
        QVERIFY(child.stop());
    } else if (end == QLatin1String("signal")) {
        ::kill(pid_t(pid), SIGKILL);
    } else {
        response = child.send(1, "die\n");
    }
    // The line may be logged asynchronously, for example after the child's end is noticed, so this
    // polls.
    QTRY_VERIFY_WITH_TIMEOUT(logged(), 30000);
}

// A QCoreApplication without a GUI supplies the event loop that the QTRY macros spin while they
// poll.
QTEST_GUILESS_MAIN(tst_exiftool_worker)
#include "tst_exiftool_worker.moc"
