#pragma once

#include <QMessageBox>
#include <QObject>
#include <QStringList>
#include <QTimer>

class failed_files_question;

// Answers the modal message boxes a test provokes, from a timer: each box
// that appears takes the next queued answer (a standard button, clicked).
// A box for which no answer is queued is noted and answered with No, the
// choice that changes nothing. The failed-files question counts as a box:
// Yes keeps the changes, No undoes them.
class modal_answerer : public QObject
{
    Q_OBJECT
public:
    explicit modal_answerer(QObject* parent = nullptr);

    void queue(QMessageBox::StandardButton answer);

    // Title, text and button labels of each box, in the order they appeared.
    struct seen_box
    {
        QString title;
        QString text;
        QString yes_text;
        QString no_text;
    };
    QList<seen_box> seen;
    int unexpected = 0;

private:
    void answer_open_box();
    void answer_failed_files_question(failed_files_question* box);

    QTimer timer;
    QList<QMessageBox::StandardButton> answers;
};
