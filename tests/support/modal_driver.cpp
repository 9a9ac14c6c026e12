/*
 * Each call sets up its own one-shot watcher: a 10 ms timer owned by the application checks for an
 * active modal widget, runs the action on the first one it finds, and then deletes itself. The
 * watcher also ends itself, with a warning, when the test that started it is no longer the one
 * running. If the action leaves its dialog open, the watcher closes the dialog and fails the test.
 */
#include "support/modal_driver.h"

#include <QApplication>
#include <QByteArray>
#include <QDialog>
#include <QPointer>
#include <QProgressDialog>
#include <QTimer>
#include <QWidget>
#include <QtTest>

namespace test_support {

namespace {

// The test function and data row running now.
QByteArray current_test()
{
    const QByteArray row = QTest::currentDataTag();
    // For example, function "load" with data row "empty" gives "load(empty)", and without a row
    // just "load".
    return QByteArray(QTest::currentTestFunction()) + (row.isEmpty() ? QByteArray() : '(' + row + ')');
}

// Closes a dialog that the test's answer left open and fails the test.
void close_unanswered(QWidget* modal)
{
    const QByteArray message = "The answer given to the dialog \"" + modal->windowTitle().toUtf8() + "\" ("
        + modal->metaObject()->className() + ") left it open";
    if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->reject();
    else
        modal->close();
    // The dialog is closed before the failure is recorded, so the test's event loop is not left
    // waiting on it.
    QTest::qFail(message.constData(), __FILE__, __LINE__);
}

} // namespace

void on_next_modal(std::function<void(QWidget*)> action)
{
    auto* timer = new QTimer(qApp);
    timer->setInterval(10);
    // The test name is captured when on_next_modal is called, so a change of function or row while
    // waiting shows up as test_ended.
    QObject::connect(timer, &QTimer::timeout, timer, [timer, test = current_test(), action = std::move(action)] {
        const bool test_ended = current_test() != test;
        QWidget* modal = QApplication::activeModalWidget();
        if (qobject_cast<QProgressDialog*>(modal)) // shown while work runs, not in an exec() loop
            modal = nullptr;
        // Keep polling while no dialog is up and the same test still runs.
        if (!modal && !test_ended)
            return;
        // Stopping before the action runs ensures it runs only once; deleteLater is used because
        // this runs inside the timer's own timeout.
        timer->stop();
        timer->deleteLater();
        if (test_ended) {
            qWarning("%s ended before the dialog it waited for appeared", test.constData());
            return;
        }
        // The QPointer turns null if the action deletes the dialog, so the check below does not
        // touch a freed widget.
        QPointer<QWidget> answered = modal;
        action(modal);
        if (answered && answered->isVisible() && answered == QApplication::activeModalWidget())
            close_unanswered(answered);
    });
    timer->start();
}

} // namespace test_support
