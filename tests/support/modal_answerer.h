#pragma once

#include <QByteArray>
#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QTimer;
class QWidget;
class failed_files_question;

// Answers the modal dialogs a test provokes (a message box or dialog in its
// exec() loop), polling from the event loop. Each dialog that appears takes
// the next queued answer: a standard button, clicked (for the failed-files
// question Yes keeps the changes, No undoes them, Ok closes its report), or
// an action run on the dialog.
//
// An answer waits as long as the test function (and data row) that queued it
// runs, however late its dialog comes; when that test ends first, the answer
// is dropped with a warning, and the test's own checks see the unchanged
// state. A dialog for which no answer is queued, or that its answer leaves
// open, is closed with the choice that changes nothing and fails the test
// with a message naming it: a test never hangs on a dialog nobody answers.
//
// The newest living answerer answers; without one, the answerer of the
// program's own does, made as the application starts.
class modal_answerer : public QObject
{
    Q_OBJECT
public:
    explicit modal_answerer(QObject* parent = nullptr);
    ~modal_answerer() override;

    void queue(QMessageBox::StandardButton answer);
    void queue(std::function<void(QWidget*)> action);

    // The answerer that answers now.
    static modal_answerer& current();

    // Title, text and button labels of each box answered with a standard
    // button or left without an answer, in the order they appeared.
    struct seen_box
    {
        QString title;
        QString text;
        QString yes_text;
        QString no_text;
    };
    QList<seen_box> seen;
    // Dialogs that came without a queued answer.
    int unexpected = 0;

private:
    struct answer
    {
        QByteArray test; // the test function (and data row) that queued it
        QMessageBox::StandardButton button = QMessageBox::NoButton;
        std::function<void(QWidget*)> action;
    };

    void start_polling();
    void answer_open_dialog();
    void drop_answers_of_ended_tests();
    void answer_with(QWidget* modal, answer given);
    void answer_unexpected(QWidget* modal);
    void click(QMessageBox* box, QMessageBox::StandardButton button);
    void click(failed_files_question* box, QMessageBox::StandardButton button);

    QTimer* timer = nullptr;
    QList<answer> answers;
};

namespace test_support {

// Runs action once on the next modal dialog, through the current answerer.
void on_next_modal(std::function<void(QWidget*)> action);

} // namespace test_support
