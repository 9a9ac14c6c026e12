/*
 * Checks that app_nap_manager holds at most one user activity and one background activity, each
 * started and stopped on its own. The test reads them through the reasons that process_activity
 * reports as running. Starting again while one is held keeps the first reason, and stopping when
 * nothing is held does nothing. The running list is process-wide, so each test stops what it
 * starts. The last test leaves one activity running, which is why it is declared last.
 */
#include "orv/app_nap_manager.h"
#include "orv/process_activity.h"

#include <QtTest>

class tst_app_nap_manager : public QObject
{
    Q_OBJECT
private slots:
    void starts_and_stops_do_not_nest();
    void kinds_are_independent();
    void activity_records_its_reason_and_kind();
    // Last: what it leaves running lasts until the process ends.
    void destructor_leaves_activities_running();
};

void tst_app_nap_manager::starts_and_stops_do_not_nest()
{
    orv::app_nap_manager guard;
    guard.start_user(QStringLiteral("loading files"));
    guard.start_user(QStringLiteral("loading more files"));
    // The second start_user was ignored, so only the first reason is running.
    QCOMPARE(orv::process_activity::running_reasons(), QStringList{QStringLiteral("loading files")});
    guard.stop_user();
    QVERIFY(!guard.user_held());
    QVERIFY(orv::process_activity::running_reasons().isEmpty());
    guard.stop_user();  // nothing held: nothing happens
    QVERIFY(!guard.user_held());

    guard.start_user(QStringLiteral("again"));
    QVERIFY(guard.user_held());
    QCOMPARE(orv::process_activity::running_reasons(), QStringList{QStringLiteral("again")});
    guard.stop_user();
}

void tst_app_nap_manager::kinds_are_independent()
{
    orv::app_nap_manager guard;
    guard.stop_background();  // idle: nothing happens
    guard.start_user(QStringLiteral("fixing times"));
    guard.start_background(QStringLiteral("writing tags"));
    // Both activities are listed, user first, in the order they were started.
    QCOMPARE(orv::process_activity::running_reasons(),
             (QStringList{QStringLiteral("fixing times"), QStringLiteral("writing tags")}));
    guard.stop_background();
    QVERIFY(guard.user_held());
    QVERIFY(!guard.background_held());
    QCOMPARE(orv::process_activity::running_reasons(), QStringList{QStringLiteral("fixing times")});
    guard.stop_user();
    QVERIFY(orv::process_activity::running_reasons().isEmpty());
}

void tst_app_nap_manager::activity_records_its_reason_and_kind()
{
    const auto user = orv::process_activity::begin(
        orv::process_activity::user_initiated_allowing_idle_system_sleep, QStringLiteral("user"));
    const auto background = orv::process_activity::begin(orv::process_activity::background, QStringLiteral("bg"));
    // Each kind records its own option bits in options, and the test pins their exact values.
    QCOMPARE(user->options, std::uint64_t(0xEFFFFF));
    QCOMPARE(background->options, std::uint64_t(0xFF));
    orv::process_activity::end(user);
    // A second end of the same activity leaves the list unchanged, and so does ending nullptr
    // below.
    orv::process_activity::end(user);  // ending twice is harmless
    QCOMPARE(orv::process_activity::running_reasons(), QStringList{QStringLiteral("bg")});
    orv::process_activity::end(background);
    orv::process_activity::end(nullptr);
    QVERIFY(orv::process_activity::running_reasons().isEmpty());
}

void tst_app_nap_manager::destructor_leaves_activities_running()
{
    {
        orv::app_nap_manager guard;
        guard.start_user(QStringLiteral("left running"));
    }
    // The guard's destructor did not end the activity, so its reason is still listed after the
    // scope closes.
    QCOMPARE(orv::process_activity::running_reasons(), QStringList{QStringLiteral("left running")});
}

QTEST_MAIN(tst_app_nap_manager)
#include "tst_app_nap_manager.moc"
