#pragma once

#include "app/interface_language.h"
#include "app/mainwindow.h"
#include "app/translators.h"

#include "orv/application.h"

#include <QtTest>

// The main() of a test of the main window: the application object that the
// window needs, named `application_name` (its settings are the test's own),
// and the program's translators, then the test.
template <class Test>
int run_main_window_test(int argc, char* argv[], const char* application_name)
{
    QCoreApplication::setOrganizationName("Orvane");
    QCoreApplication::setApplicationName(application_name);
    orv::application<MainWindow> app(argc, argv);
    // As the program does: in English, only the texts that count files change.
    install_translators(interface_language());
    Test test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
