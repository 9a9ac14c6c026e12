/*
 * Tests two toolkit helpers. The first is assert_true, which throws a std::string naming the
 * failed expression, file, line and function; the ORV_ASSERT macro fills those values in from its
 * call site. The second is global_storage, a process-wide store keyed by string, with one map for
 * each value type, and get, set and remove. thrown_by turns any thrown string into a return value,
 * so tests can compare messages directly. Stored values outlive each test, so cleanup removes the
 * keys the single tests set, and the concurrency test removes its own keys.
 */
#include "orv/assert.h"
#include "orv/global_storage.h"

#include <QtTest>

#include <string>
#include <thread>
#include <vector>

namespace {

using string_store = orv::global_storage<std::string, std::string>;
using int_store = orv::global_storage<std::string, int>;

// Only std::string exceptions are caught here; any other exception leaves the lambda and fails the
// running test instead.
std::string thrown_by(std::function<void()> const& f)
{
    try {
        f();
    } catch (std::string const& message) {
        return message;
    }
    return "<nothing thrown>";
}

// Gives ORV_ASSERT a real call site, so the message carries this file's name and this function's
// signature.
int positive(int x)
{
    ORV_ASSERT(x > 0);
    return x;
}

} // namespace

class tst_assert_and_storage : public QObject
{
    Q_OBJECT
private slots:
    void cleanup()
    {
        string_store::remove("image_logo");
        int_store::remove("custom_core_count");
    }

    void failed_assertion_names_expression_file_line_function();
    void true_condition_throws_nothing();
    void assertion_macro_passes_the_call_site();

    void get_returns_default_until_set();
    void stores_are_separate_per_value_type();
    void concurrent_readers_and_writers();
};

void tst_assert_and_storage::failed_assertion_names_expression_file_line_function()
{
    QCOMPARE(thrown_by([] { orv::assert_true(false, "a", 12, "void f()", "x > 0"); }),
             std::string("assert \"x > 0\" failed at a:12 in void f()\n"));
}

void tst_assert_and_storage::true_condition_throws_nothing()
{
    QCOMPARE(thrown_by([] { orv::assert_true(true, "a", 12, "void f()", "x > 0"); }),
             std::string("<nothing thrown>"));
}

void tst_assert_and_storage::assertion_macro_passes_the_call_site()
{
    QCOMPARE(positive(3), 3);
    const std::string message = thrown_by([] { positive(-1); });
    QVERIFY2(message.rfind("assert \"x > 0\" failed at ", 0) == 0, message.c_str());
    QVERIFY2(message.find("tst_assert_and_storage.cpp:") != std::string::npos, message.c_str());
    // The expected text is the compiler's decorated name for a function inside an unnamed
    // namespace, with its parameter list.
    QVERIFY2(message.find(" in int {anonymous}::positive(int)\n") != std::string::npos, message.c_str());
}

void tst_assert_and_storage::get_returns_default_until_set()
{
    QCOMPARE(string_store::get("image_logo", ":/images/logo.png"), std::string(":/images/logo.png"));
    string_store::set("image_logo", "/opt/brand/logo.png");
    QCOMPARE(string_store::get("image_logo", ":/images/logo.png"), std::string("/opt/brand/logo.png"));
    string_store::set("image_logo", "");
    QCOMPARE(string_store::get("image_logo", ":/images/logo.png"), std::string()); // empty is a value too
    QCOMPARE(string_store::get("other", "fallback"), std::string("fallback"));
}

void tst_assert_and_storage::stores_are_separate_per_value_type()
{
    QCOMPARE(int_store::get("custom_core_count", 4), 4);
    int_store::set("custom_core_count", 2);
    QCOMPARE(int_store::get("custom_core_count", 4), 2);
    // The same key stays unset in the string store: each value type has its own map and, as the
    // lock addresses show, its own lock.
    QCOMPARE(string_store::get("custom_core_count", "none"), std::string("none"));
    QVERIFY(&int_store::lock() != &string_store::lock());
}

void tst_assert_and_storage::concurrent_readers_and_writers()
{
    constexpr int thread_count = 8;
    constexpr int rounds = 2000;
    std::vector<std::thread> threads;
    std::vector<int> mismatches(thread_count, 0);
    for (int t = 0; t < thread_count; ++t) {
        // Each thread writes its own key and reads it back at once. It also reads thread 0's key
        // and overwrites 'shared', so reads and writes from different threads overlap.
        threads.emplace_back([t, &mismatches] {
            const std::string own_key = "thread " + std::to_string(t);
            for (int i = 0; i < rounds; ++i) {
                int_store::set(own_key, i);
                if (int_store::get(own_key, -1) != i)
                    ++mismatches[t];
                int_store::get("thread 0", -1); // reads another thread's key meanwhile
                int_store::set("shared", t);
            }
        });
    }
    for (auto& thread : threads)
        thread.join();

    for (int t = 0; t < thread_count; ++t) {
        QCOMPARE(mismatches[t], 0);
        // After all threads are joined, each thread's own key holds the last round's index, 1999.
        QCOMPARE(int_store::get("thread " + std::to_string(t), -1), rounds - 1);
        int_store::remove("thread " + std::to_string(t));
    }
    const int last_writer = int_store::get("shared", -1);
    // Any thread can be the last to write 'shared', so only the range 0 to 7 is checked.
    QVERIFY(last_writer >= 0 && last_writer < thread_count);
    int_store::remove("shared");
}

QTEST_GUILESS_MAIN(tst_assert_and_storage)
#include "tst_assert_and_storage.moc"
