// The response object: time-out, abort, late answers and the hand-over of an
// answer from another thread.

#include "exiftool/exif_response.h"

#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <memory>
#include <thread>

using orv::exif_error;
using orv::exif_response;

// Each slot builds its own exif_response, so no state carries over between slots; nothing here
// starts the bridge or a child process.
class tst_exif_response : public QObject
{
    Q_OBJECT

private slots:
    void abort_records_the_code_data();
    void abort_records_the_code();
    void second_await_async_keeps_the_first_timer();
    void time_out_fails_the_wait_and_ignores_a_late_answer();
    void time_out_leaves_an_answered_response_alone();
    void error_after_an_answer_is_final();
    void answer_from_another_thread_ends_the_wait();
    void deleted_or_reused_response_is_not_used();
    void wait_times_out_on_a_thread_qt_did_not_start();
};

void tst_exif_response::abort_records_the_code_data()
{
    QTest::addColumn<int>("given");
    QTest::addColumn<int>("recorded");
    // Aborting with task_no_error still records an error: the response turns it into task_aborted,
    // while any other code is kept as given.
    QTest::newRow("no error") << int(orv::task_no_error) << int(orv::task_aborted);
    QTest::newRow("timed out") << int(orv::task_timed_out) << int(orv::task_timed_out);
    QTest::newRow("aborted") << int(orv::task_aborted) << int(orv::task_aborted);
}

void tst_exif_response::abort_records_the_code()
{
    QFETCH(int, given);
    QFETCH(int, recorded);
    exif_response response;
    QSignalSpy finished(&response, &exif_response::finished);
    response.abort(exif_error(given));
    QCOMPARE(int(response.get_error()), recorded);
    QVERIFY(!response.is_ready());
    // The wait fails because the abort already failed the response; the comparison after it checks
    // that the wait does not overwrite the recorded code.
    QVERIFY(!response.await(1000));
    QCOMPARE(int(response.get_error()), recorded); // the wait's own abort does not replace it
    // The abort and the failed wait together emit finished just once, so listeners are not told
    // twice.
    QCOMPARE(finished.count(), 1);
}

void tst_exif_response::second_await_async_keeps_the_first_timer()
{
    exif_response response;
    response.await_async(60000);
    QTimer* first = response.timer.load();
    QVERIFY(first && first->isActive());
    // A second, shorter wait request leaves the running 60000 ms timer in place, so a later call
    // cannot move the deadline.
    response.await_async(10);
    QCOMPARE(response.timer.load(), first);
    QCOMPARE(first->interval(), 60000);
}

void tst_exif_response::time_out_fails_the_wait_and_ignores_a_late_answer()
{
    exif_response response;
    QSignalSpy ready(&response, &exif_response::ready);
    QVERIFY(!response.await(20));
    QCOMPARE(response.get_error(), orv::task_timed_out);
    QVERIFY(!response.is_ready());

    response.data = "late";
    // An answer arriving after the time-out is dropped: answered stays false, failed stays set,
    // ready is not emitted and the error stays task_timed_out.
    response.mark_ready();
    QVERIFY(!response.answered.load());
    QVERIFY(response.failed.load());
    QCOMPARE(ready.count(), 0);
    QCOMPARE(response.get_error(), orv::task_timed_out);
}

void tst_exif_response::time_out_leaves_an_answered_response_alone()
{
    exif_response response;
    response.mark_ready();
    response.timeout();
    QVERIFY(response.is_ready());
    QCOMPARE(response.get_error(), orv::task_no_error);
    QVERIFY(response.await(10));
}

void tst_exif_response::error_after_an_answer_is_final()
{
    exif_response response;
    response.mark_ready();
    response.mark_error(orv::task_timed_out);
    // After an answer the first error wins: task_timed_out stays even when task_aborted follows,
    // and the answer no longer counts as ready; a later mark_ready does not bring it back.
    response.mark_error(orv::task_aborted);
    QVERIFY(!response.is_ready());
    QCOMPARE(response.get_error(), orv::task_timed_out);
    response.mark_ready();
    QVERIFY(!response.answered.load());
}

void tst_exif_response::answer_from_another_thread_ends_the_wait()
{
    // A large payload written on the worker thread before mark_ready must reach the waiting thread
    // whole, which the comparison below checks.
    const QByteArray answer(100000, 'x');
    exif_response response;
    std::unique_ptr<QThread> worker(QThread::create([&response, &answer] {
        // The sleep lets the main thread enter its wait before the answer is marked.
        QThread::msleep(50);
        response.data = answer;
        response.mark_ready();
    }));
    worker->start();
    QVERIFY(response.await(60000));
    QCOMPARE(response.data, answer);
    // Joined before the unique_ptr destroys the QThread, because Qt must not destroy a thread that
    // is still running.
    worker->wait();
    QCOMPARE(response.get_error(), orv::task_no_error);
}

void tst_exif_response::deleted_or_reused_response_is_not_used()
{
    auto* response = new exif_response;
    response->id = 4;
    bool used = false;
    QVERIFY(exif_response::use_if_alive(response, 4, [&](exif_response&) { used = true; }));
    QVERIFY(used);
    used = false;
    QVERIFY(!exif_response::use_if_alive(response, 5, [&](exif_response&) { used = true; }));
    delete response;
    // After the delete, the dangling pointer is passed only as a value, and use_if_alive must
    // refuse it without calling the function.
    QVERIFY(!exif_response::use_if_alive(response, 4, [&](exif_response&) { used = true; }));
    QVERIFY(!used);
}

void tst_exif_response::wait_times_out_on_a_thread_qt_did_not_start()
{
    std::atomic<exif_response*> waiting{nullptr};
    std::atomic<bool> done{false};
    // Starts true, so the check below fails unless await really returned false.
    bool answered = true;
    // A plain std::thread, not a QThread, so the wait must time out without Qt having set up the
    // thread.
    std::thread waiter([&] {
        auto* response = new exif_response; // belongs to this thread, as the bridge makes it
        waiting = response;
        answered = response->await(50);
        done = true;
    });
    // Without its time-out the wait would never end: end it from here then,
    // with another code, so the test fails instead of hanging.
    QVERIFY(QTest::qWaitFor([&] { return waiting.load() != nullptr; }, 30000));
    if (!QTest::qWaitFor([&] { return done.load(); }, 30000))
        waiting.load()->abort(orv::task_aborted);
    waiter.join();
    // Taken over only after the join, so the response is deleted on this thread when the slot
    // ends.
    std::unique_ptr<exif_response> response(waiting.load());
    QVERIFY(!answered);
    QCOMPARE(response->get_error(), orv::task_timed_out);
}

QTEST_GUILESS_MAIN(tst_exif_response)
#include "tst_exif_response.moc"
