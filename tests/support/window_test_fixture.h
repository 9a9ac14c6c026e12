#pragma once

#include "main_window_driver.h"
#include "main_window_test_main.h"
#include "modal_answerer.h"

#include <QString>
#include <QTemporaryDir>
#include <QtTest>

#include <ctime>

#include <memory>

// What a test of the main window's workflow needs in each test function: a
// temporary folder for its files, the shown window driven as a user would,
// and its questions answered as queued. A test class derives from it and
// calls set_up() from init() and tear_down() from cleanup().
class window_test_fixture
{
protected:
    // Fails the test when the folder cannot be made.
    void set_up();
    // Fails the test when a question came that no answer was queued for.
    void tear_down();

    QString folder() const { return dir->path(); }
    QString path_of(const QString& name) const { return folder() + '/' + name; }

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<main_window_driver> driver;
    std::unique_ptr<modal_answerer> answerer;
};

// The main() of such a test: the window's application object in a zone with
// daylight saving time that the test and ExifTool share, then the test.
template <class Test>
int run_window_test(int argc, char* argv[])
{
    qputenv("TZ", "Europe/Berlin");
    tzset();
    return run_main_window_test<Test>(argc, argv, "Datewell");
}
