#pragma once

#include "app/mainwindow.h"
#include "app/translators.h"

#include "orv/application.h"

#include <QtTest>

// The main() of a test of the main window: the application object that the
// window needs, named `application_name` (its settings are the test's own),
// speaking English as the program does for an English-speaking user (the
// texts that count files take their singular and plural from the English
// translation), then the test.
template <class Test>
int run_main_window_test(int argc, char* argv[], const char* application_name)
{
    QCoreApplication::setOrganizationName("Orvane");
    QCoreApplication::setApplicationName(application_name);
    orv::application<MainWindow> app(argc, argv);
    install_translators(QStringLiteral("en"));
    Test test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
