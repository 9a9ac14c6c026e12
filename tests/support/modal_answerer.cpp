#include "modal_answerer.h"

#include "app/failed_files_question.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>

modal_answerer::modal_answerer(QObject* parent)
    : QObject(parent)
{
    timer.setInterval(10);
    connect(&timer, &QTimer::timeout, this, &modal_answerer::answer_open_box);
    timer.start();
}

void modal_answerer::queue(QMessageBox::StandardButton answer)
{
    answers.append(answer);
}

void modal_answerer::answer_open_box()
{
    if (auto* failed = qobject_cast<failed_files_question*>(QApplication::activeModalWidget())) {
        answer_failed_files_question(failed);
        return;
    }
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible())
        return;
    auto text_of = [box](QMessageBox::StandardButton which) {
        QAbstractButton* button = box->button(which);
        return button ? button->text() : QString();
    };
    seen.append({box->windowTitle(), box->text(), text_of(QMessageBox::Yes), text_of(QMessageBox::No)});

    QMessageBox::StandardButton answer = QMessageBox::No;
    if (answers.isEmpty())
        ++unexpected;
    else
        answer = answers.takeFirst();
    if (QAbstractButton* button = box->button(answer))
        button->click();
    else
        box->reject();
}

void modal_answerer::answer_failed_files_question(failed_files_question* box)
{
    if (!box->isVisible())
        return;
    if (QPushButton* ok = box->ok_button()) {
        // A report: nothing to choose.
        seen.append({box->windowTitle(), box->text(), ok->text(), QString()});
        if (answers.isEmpty())
            ++unexpected;
        else
            answers.removeFirst();
        ok->click();
        return;
    }
    seen.append({box->windowTitle(), box->text(), box->keep_button()->text(), box->undo_button()->text()});
    QMessageBox::StandardButton answer = QMessageBox::No;
    if (answers.isEmpty())
        ++unexpected;
    else
        answer = answers.takeFirst();
    if (answer == QMessageBox::Yes)
        box->keep_button()->click();
    else if (answer == QMessageBox::No)
        box->undo_button()->click();
    else
        box->reject();
}
