/*
 * Sets up the per-test folder, window driver and modal answerer, and tears them down before
 * checking that no question went unanswered.
 */
#include "window_test_fixture.h"

#include <QtTest>

void window_test_fixture::set_up()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    driver = std::make_unique<main_window_driver>();
    answerer = std::make_unique<modal_answerer>();
}

void window_test_fixture::tear_down()
{
    // The count is read before the reset because it lives in the answerer.
    const int unexpected = answerer->unexpected;
    answerer.reset();
    driver.reset();
    dir.reset();
    QCOMPARE(unexpected, 0);
}
