#include "support/modal_answerer.h"

#include "app/failed_files_question.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <QtTest>

namespace {

// Every living answerer, oldest first; the last one answers.
QList<modal_answerer*>& living_answerers()
{
    static QList<modal_answerer*> living;
    return living;
}

// The test function and data row running now.
QByteArray current_test()
{
    const QByteArray row = QTest::currentDataTag();
    return QByteArray(QTest::currentTestFunction()) + (row.isEmpty() ? QByteArray() : '(' + row + ')');
}

// Fails the test running now; a dialog that comes between tests is reported.
void fail_test(const QByteArray& message)
{
    if (QTest::currentTestFunction())
        QTest::qFail(message.constData(), __FILE__, __LINE__);
    else
        qWarning("%s", message.constData());
}

QByteArray name_of(QWidget* modal)
{
    return '"' + modal->windowTitle().toUtf8() + "\" (" + modal->metaObject()->className() + ')';
}

// The modal dialog waiting in its exec() loop now, if any. A progress dialog
// is shown while work runs, not in an exec() loop: it is left alone.
QWidget* open_modal()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible() || qobject_cast<QProgressDialog*>(modal))
        return nullptr;
    return modal;
}

void close_dialog(QWidget* modal)
{
    if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->reject();
    else
        modal->close();
}

// A test program that answers dialogs at all has them answered from its
// start: a dialog that comes before any answer is queued fails its test too.
void answer_dialogs_from_the_start()
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        modal_answerer::current();
}
Q_COREAPP_STARTUP_FUNCTION(answer_dialogs_from_the_start)

} // namespace

modal_answerer::modal_answerer(QObject* parent)
    : QObject(parent)
{
    living_answerers().append(this);
    start_polling();
}

modal_answerer::~modal_answerer()
{
    living_answerers().removeOne(this);
}

modal_answerer& modal_answerer::current()
{
    if (living_answerers().isEmpty())
        new modal_answerer(qApp); // the program's own, ended with the application
    return *living_answerers().last();
}

void modal_answerer::queue(QMessageBox::StandardButton answer)
{
    answers.append({current_test(), answer, {}});
}

void modal_answerer::queue(std::function<void(QWidget*)> action)
{
    answers.append({current_test(), QMessageBox::NoButton, std::move(action)});
}

// A fresh timer for each answer: the one whose timeout is running does not
// fire again until it returns, and an answer may open the next dialog.
void modal_answerer::start_polling()
{
    if (timer) {
        timer->stop();
        timer->deleteLater();
    }
    timer = new QTimer(this);
    timer->setInterval(10);
    connect(timer, &QTimer::timeout, this, &modal_answerer::answer_open_dialog);
    timer->start();
}

void modal_answerer::answer_open_dialog()
{
    drop_answers_of_ended_tests();
    if (living_answerers().last() != this)
        return;
    QWidget* modal = open_modal();
    if (!modal)
        return;
    start_polling();
    if (answers.isEmpty())
        answer_unexpected(modal);
    else
        answer_with(modal, answers.takeFirst());
}

void modal_answerer::drop_answers_of_ended_tests()
{
    const QByteArray test = current_test();
    while (!answers.isEmpty() && answers.first().test != test) {
        qWarning("%s ended before the dialog it waited for appeared", answers.first().test.constData());
        answers.removeFirst();
    }
}

void modal_answerer::answer_with(QWidget* modal, answer given)
{
    const QPointer<QWidget> answered = modal;
    if (given.action)
        given.action(modal);
    else if (auto* question = qobject_cast<failed_files_question*>(modal))
        click(question, given.button);
    else if (auto* box = qobject_cast<QMessageBox*>(modal))
        click(box, given.button);
    else
        close_dialog(modal);
    if (answered && answered->isVisible() && answered == QApplication::activeModalWidget()) {
        const QByteArray name = name_of(answered);
        close_dialog(answered);
        fail_test("The answer given to the dialog " + name + " left it open");
    }
}

void modal_answerer::answer_unexpected(QWidget* modal)
{
    ++unexpected;
    const QByteArray name = name_of(modal);
    if (auto* question = qobject_cast<failed_files_question*>(modal))
        click(question, QMessageBox::No);
    else if (auto* box = qobject_cast<QMessageBox*>(modal))
        click(box, QMessageBox::No);
    else
        close_dialog(modal);
    fail_test("The dialog " + name + " came without an answer; it was closed");
}

void modal_answerer::click(QMessageBox* box, QMessageBox::StandardButton button)
{
    auto text_of = [box](QMessageBox::StandardButton which) {
        QAbstractButton* found = box->button(which);
        return found ? found->text() : QString();
    };
    seen.append({box->windowTitle(), box->text(), text_of(QMessageBox::Yes), text_of(QMessageBox::No)});
    if (QAbstractButton* found = box->button(button))
        found->click();
    else
        box->reject();
}

void modal_answerer::click(failed_files_question* box, QMessageBox::StandardButton button)
{
    if (QPushButton* ok = box->ok_button()) {
        // A report: nothing to choose.
        seen.append({box->windowTitle(), box->text(), ok->text(), QString()});
        ok->click();
        return;
    }
    seen.append({box->windowTitle(), box->text(), box->keep_button()->text(), box->undo_button()->text()});
    if (button == QMessageBox::Yes)
        box->keep_button()->click();
    else if (button == QMessageBox::No)
        box->undo_button()->click();
    else
        box->reject();
}

namespace test_support {

void on_next_modal(std::function<void(QWidget*)> action)
{
    modal_answerer::current().queue(std::move(action));
}

} // namespace test_support
