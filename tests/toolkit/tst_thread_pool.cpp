/*
 * Tests orv::thread, orv::thread_pool and orv::threaded_process, which splits a rectangle into
 * strips and runs a callback for each strip on the global pool image_threaded_process_threads.
 * Tasks and callbacks run on worker threads, so the tests gather results under a mutex or in
 * atomics and sort them before comparing. When the strip count passed is 0, the count comes from
 * the "custom_core_count" entry in global_storage, or else from the hardware thread count. The
 * global pool is shared across tests, so its size is only compared with lower bounds or with the
 * size seen before, and its behaviour at exit is checked in a helper process.
 */
#include "orv/global_storage.h"
#include "orv/thread.h"
#include "orv/thread_pool.h"
#include "orv/threaded_process.h"

#include "support/child_process.h"

#include <QRegularExpression>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

namespace {

using core_count_storage = orv::global_storage<std::string, int>;

// Strips as "l,t-r,b" (inclusive corners), in the order of their corners.
QStringList strips_of(QRect rect, bool by_columns, int count)
{
    // The callback runs concurrently on pool workers, so appends are serialised.
    std::mutex mutex;
    QStringList strips;
    orv::threaded_process(rect, [&](QRect strip) {
        std::lock_guard<std::mutex> lock(mutex);
        strips << QString("%1,%2-%3,%4").arg(strip.left()).arg(strip.top()).arg(strip.right()).arg(strip.bottom());
    }, by_columns, count);
    // Workers finish in any order, so sorting by the (top, left) corner gives a fixed order.
    std::sort(strips.begin(), strips.end(), [](QString const& a, QString const& b) {
        const auto corner = [](QString const& s) {
            // Cutting "l,t-r,b" at ',' and '-' gives l, t, r, b for non-negative coordinates; a
            // minus sign adds empty fields, which only the single-strip row has, where the order
            // does not matter.
            const QStringList n = s.split(QRegularExpression("[,-]"));
            return std::make_pair(n[1].toInt(), n[0].toInt());
        };
        return corner(a) < corner(b);
    });
    return strips;
}

template <typename Predicate>
bool wait_until(Predicate predicate)
{
    // Polls for up to 10 seconds while processing events, and returns false on timeout.
    return QTest::qWaitFor([&] { return predicate(); }, 10000);
}

} // namespace

class tst_thread_pool : public QObject
{
    Q_OBJECT
private slots:
    void global_pool_workers_are_the_first_threads();
    void thread_ids_count_up();
    void thread_runs_work_then_finish_callbacks();
    void thread_destructor_stops_and_joins();
    void thread_starts_again();

    void pool_runs_every_task_once_in_queue_order();
    void pool_destruction_runs_pending_tasks();
    void global_pool_runs_pending_tasks_at_exit();

    void strips_data();
    void strips();
    void strips_cover_every_cell_once_data();
    void strips_cover_every_cell_once();
    void count_from_storage_or_hardware_data();
    void count_from_storage_or_hardware();
    void pool_grows_and_keeps_workers();
};

void tst_thread_pool::global_pool_workers_are_the_first_threads()
{
    // The global pool's first four workers are expected to hold ids 1 to 4, so thread ids start at
    // 1 and these workers are the first threads made.
    auto& workers = orv::image_threaded_process_threads.workers;
    QVERIFY(workers.size() >= 4);
    for (uint32_t i = 0; i < 4; ++i)
        QCOMPARE(workers[i]->id, i + 1);
}

void tst_thread_pool::thread_ids_count_up()
{
    // Each new orv::thread takes the next id; a thread never started counts as finished, not
    // stopped and with no handle.
    orv::thread first;
    orv::thread second;
    QCOMPARE(second.id, first.id + 1);
    QVERIFY(first.finished);
    QVERIFY(!first.stop);
    QVERIFY(!first.handle);
}

void tst_thread_pool::thread_runs_work_then_finish_callbacks()
{
    std::atomic<bool> release{false};
    std::mutex mutex;
    QStringList events;
    const auto record = [&](QString const& event) {
        std::lock_guard<std::mutex> lock(mutex);
        events << event;
    };

    // on_finish callbacks run after the work returns, in the order pushed, followed by the
    // on_finish_with_thread callbacks.
    orv::thread_wait worker;
    worker.on_finish.push_back([&] { record("finish 1"); });
    worker.on_finish.push_back([&] { record("finish 2"); });
    worker.on_finish_with_thread.push_back([&](orv::thread& t) {
        // By then both finished and stop are set, so this records "1" and "1".
        record(QString("finish with thread, finished %1, stop %2").arg(t.finished).arg(t.stop));
    });
    worker.start([&](orv::thread& t) {
        record(QString("work on %1").arg(&t == &worker));
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    // Just after start the thread is running and has not been asked to stop.
    QVERIFY(!worker.finished);
    QVERIFY(!worker.stop);
    release = true;
    // Waits for all four events, since the finish callbacks run on the worker thread.
    QVERIFY(wait_until([&] {
        std::lock_guard<std::mutex> lock(mutex);
        return events.size() == 4;
    }));
    QCOMPARE(events, QStringList({"work on 1", "finish 1", "finish 2", "finish with thread, finished 1, stop 1"}));
    // The work function is cleared once the run has finished.
    QVERIFY(!worker.work);
}

void tst_thread_pool::thread_destructor_stops_and_joins()
{
    QStringList events;
    std::atomic<bool> work_ended{false};
    {
        // The work runs until asked to stop; the destructor asks, then joins.
        orv::thread worker([&](orv::thread& t) {
            while (!t.stop)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            work_ended = true;
        });
        worker.on_stop.push_back([&] { events << QString("stop, work ended %1").arg(work_ended.load()); });
        worker.on_stop_with_thread.push_back([&](orv::thread& t) {
            events << QString("stop with thread, stop flag %1").arg(t.stop.load());
        });
    }
    QVERIFY(work_ended);
    // on_stop callbacks run while the work is still going and before the stop flag is set, so both
    // read 0; the flag is set after them, and that ends the work loop.
    QCOMPARE(events, QStringList({"stop, work ended 0", "stop with thread, stop flag 0"}));
}

void tst_thread_pool::thread_starts_again()
{
    std::mutex mutex;
    QStringList runs;
    const auto run = [&](int number) {
        return [&, number](orv::thread&) {
            std::lock_guard<std::mutex> lock(mutex);
            runs << QString::number(number);
        };
    };
    {
        orv::thread worker;
        // Once the first run has finished ...
        worker.start(run(1));
        // start is called again only after the first run reports finished.
        QVERIFY(wait_until([&] { return worker.finished.load(); }));
        worker.start(run(2));
        // ... and straight after a start, while the previous run may go on.
        worker.start(run(3));
        worker.start(run(4));
    }
    QCOMPARE(runs, QStringList({"1", "2", "3", "4"}));
}

void tst_thread_pool::pool_runs_every_task_once_in_queue_order()
{
    constexpr int task_count = 500;
    std::mutex mutex;
    std::map<uint32_t, std::vector<int>> runs_by_worker;
    {
        // All three workers exist as soon as the pool is built.
        orv::thread_pool<void> pool(3);
        QCOMPARE(pool.workers.size(), size_t(3));
        for (int i = 0; i < task_count; ++i) {
            pool.enqueue([&, i](orv::thread& worker) {
                std::lock_guard<std::mutex> lock(mutex);
                runs_by_worker[worker.id].push_back(i);
            });
        }
        // busy turns false once the queue is empty and no worker is running a task.
        QVERIFY(wait_until([&] { return !pool.busy(); }));
    }

    std::vector<int> all;
    for (auto const& [worker, runs] : runs_by_worker) {
        // Tasks leave the queue in enqueue order, so each worker sees rising indices.
        QVERIFY2(std::is_sorted(runs.begin(), runs.end()), qPrintable(QString("worker %1").arg(worker)));
        all.insert(all.end(), runs.begin(), runs.end());
    }
    std::sort(all.begin(), all.end());
    std::vector<int> expected(task_count);
    std::iota(expected.begin(), expected.end(), 0);
    // Together the workers ran each of 0 to 499 exactly once.
    QCOMPARE(all, expected);
}

void tst_thread_pool::pool_destruction_runs_pending_tasks()
{
    std::atomic<int> runs{0};
    {
        orv::thread_pool<void> pool(2);
        for (int i = 0; i < 40; ++i) {
            pool.enqueue([&](orv::thread&) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                ++runs;
            });
        }
    }
    // Leaving the scope ran all 40 queued tasks, 2 ms each, before the pool was gone.
    QCOMPARE(runs.load(), 40);

    // Without workers nothing runs; the queued tasks are dropped.
    {
        orv::thread_pool<void> empty(0);
        QVERIFY(empty.workers.empty());
        // With no workers the task never runs and is dropped with the pool.
        empty.enqueue([&](orv::thread&) { ++runs; });
    }
    QCOMPARE(runs.load(), 40);
}

void tst_thread_pool::global_pool_runs_pending_tasks_at_exit()
{
    // Exit-time behaviour of the global pool is observed in a separate process, helper_pool_exit,
    // which queues 24 tasks.
    const auto result = test_support::run_helper("helper_pool_exit", {"24"});
    QVERIFY2(!result.crashed_or_failed(), qPrintable(result.stderr_text()));
    QVERIFY2(!result.stderr_text().contains("Sanitizer"), qPrintable(result.stderr_text()));
    QStringList lines = result.stdout_lines();
    // "main returns" comes first, so the queued tasks run after main has returned.
    QCOMPARE(lines.first(), QString("main returns"));
    lines.removeFirst();
    // Task lines are sorted by the number after "task", since their order varies between runs.
    std::sort(lines.begin(), lines.end(), [](QString const& a, QString const& b) {
        return a.section(' ', 1).toInt() < b.section(' ', 1).toInt();
    });
    QStringList expected;
    for (int i = 0; i < 24; ++i)
        expected << QString("task %1").arg(i);
    QCOMPARE(lines, expected);
}

void tst_thread_pool::strips_data()
{
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<bool>("by_columns");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("strips");
    // 50 rows in 4 strips: 50/4 = 12 rows each, and the last strip takes the remaining 14 (36 to
    // 49).
    QTest::newRow("rows, count 4") << QRect(QPoint(0, 0), QPoint(99, 49)) << false << 4
                                   << QStringList{"0,0-99,11", "0,12-99,23", "0,24-99,35", "0,36-99,49"};
    // 100 columns in 3 strips: 33 each, and the last takes 34 (76 to 109).
    QTest::newRow("columns, count 3") << QRect(QPoint(10, 20), QPoint(109, 29)) << true << 3
                                      << QStringList{"10,20-42,29", "43,20-75,29", "76,20-109,29"};
    QTest::newRow("count 1") << QRect(QPoint(-5, -5), QPoint(5, 5)) << false << 1 << QStringList{"-5,-5-5,5"};
    // Asking for 8 strips over 5 rows still gives one strip for the whole rect.
    QTest::newRow("more strips than rows") << QRect(QPoint(0, 0), QPoint(9, 4)) << false << 8
                                           << QStringList{"0,0-9,4"};
    // An empty rect leads to no callback at all.
    QTest::newRow("empty rect") << QRect() << true << 3 << QStringList{};
}

void tst_thread_pool::strips()
{
    QFETCH(QRect, rect);
    QFETCH(bool, by_columns);
    QFETCH(int, count);
    QFETCH(QStringList, strips);
    QCOMPARE(strips_of(rect, by_columns, count), strips);
}

void tst_thread_pool::strips_cover_every_cell_once_data()
{
    QTest::addColumn<bool>("by_columns");
    for (bool by_columns : {false, true})
        QTest::newRow(by_columns ? "columns" : "rows") << by_columns;
}

void tst_thread_pool::strips_cover_every_cell_once()
{
    QFETCH(bool, by_columns);
    // 37 columns by 23 rows; counts up to 40 go past both, so strip counts above the number of
    // rows or columns are covered.
    const QRect rect(QPoint(3, 7), QPoint(3 + 36, 7 + 22));
    for (int count = 1; count <= 40; ++count) {
        // Atomic counters, since strips are processed concurrently; cell (x, y) maps to (y - top)
        // * width + (x - left).
        std::vector<std::atomic<int>> hits(size_t(rect.width() * rect.height()));
        orv::threaded_process(rect, [&](QRect strip) {
            for (int y = strip.top(); y <= strip.bottom(); ++y)
                for (int x = strip.left(); x <= strip.right(); ++x)
                    ++hits[size_t((y - rect.top()) * rect.width() + (x - rect.left()))];
        }, by_columns, count);
        const bool once = std::all_of(hits.begin(), hits.end(), [](auto const& h) { return h == 1; });
        QVERIFY2(once, qPrintable(QString("count %1").arg(count)));
    }
}

void tst_thread_pool::count_from_storage_or_hardware_data()
{
    QTest::addColumn<int>("stored"); // -1000: nothing stored
    QTest::addColumn<int>("strips");
    // hardware_concurrency may report 0, hence the floor of 1.
    const int hardware = std::max(1, int(std::thread::hardware_concurrency()));
    QTest::newRow("stored 2") << 2 << 2;
    // A stored count below 1 still yields one strip.
    QTest::newRow("stored 0 still gives one strip") << 0 << 1;
    QTest::newRow("stored -3 still gives one strip") << -3 << 1;
    QTest::newRow("nothing stored: hardware threads") << -1000 << hardware;
}

void tst_thread_pool::count_from_storage_or_hardware()
{
    QFETCH(int, stored);
    QFETCH(int, strips);
    if (stored != -1000)
        core_count_storage::set("custom_core_count", stored);
    // Count 0 takes the count from storage or hardware, and 1000 rows leave room for any expected
    // count.
    const QStringList made = strips_of(QRect(0, 0, 10, 1000), false, 0);
    // Removed before comparing, so a failure leaves no stored count for later rows.
    core_count_storage::remove("custom_core_count");
    QCOMPARE(made.size(), strips);
}

void tst_thread_pool::pool_grows_and_keeps_workers()
{
    auto& workers = orv::image_threaded_process_threads.workers;
    const size_t before = workers.size();
    strips_of(QRect(0, 0, 10, 10), false, 6);
    // Asking for 6 strips grows the pool to at least 6 workers.
    QCOMPARE(workers.size(), std::max(before, size_t(6)));
    strips_of(QRect(0, 0, 10, 10), false, 2);
    // Asking for fewer strips afterwards keeps the workers already made.
    QCOMPARE(workers.size(), std::max(before, size_t(6)));
}

// Runs with a QCoreApplication, since none of these tests need widgets.
QTEST_GUILESS_MAIN(tst_thread_pool)
#include "tst_thread_pool.moc"
