#pragma once

// Answers the main window's modal questions in a headless run: every message
// box that is shown is answered from a zero-delay timer with its Yes button
// (the answer that lets the work go on: "Continue", "Keep changes").

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

namespace bench {

class modal_answerer : public QObject
{
public:
    explicit modal_answerer(QObject* parent = nullptr)
        : QObject(parent)
    {
        qApp->installEventFilter(this);
    }
    ~modal_answerer() override { qApp->removeEventFilter(this); }

    // The texts of the boxes answered so far.
    QStringList answered;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto* box = qobject_cast<QMessageBox*>(watched)) {
                QPointer<QMessageBox> guarded(box);
                QTimer::singleShot(0, this, [this, guarded] { answer(guarded); });
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void answer(QMessageBox* box)
    {
        if (!box || !box->isVisible())
            return;
        answered << box->text();
        QAbstractButton* yes = box->button(QMessageBox::Yes);
        if (!yes && !box->buttons().isEmpty())
            yes = box->buttons().first();
        if (yes)
            yes->click();
        else
            box->reject();
    }
};

} // namespace bench
