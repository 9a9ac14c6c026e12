#include "modal_answerer.h"

#include <QAbstractButton>
#include <QApplication>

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
