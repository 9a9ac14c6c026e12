#pragma once

#include <QDialog>
#include <QList>
#include <QString>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// A file the fix could not write, with ExifTool's words on why (empty when
// it gave none).
struct failed_file
{
    QString path;
    QString reason;
};

// The question after a fix in which some files could not be written: keep the
// changes in the other files, or undo them all. The failed files stand in a
// scrolling list, so the box fits the screen however many there are. Escape
// and the title-bar close keep the changes; only "Undo Changes" undoes them.
class failed_files_question : public QDialog
{
    Q_OBJECT
public:
    failed_files_question(QWidget* parent, const QList<failed_file>& files);

    // Shows the question modally; true when the user chose "Undo Changes".
    static bool ask_undo(QWidget* parent, const QList<failed_file>& files);

    // The list as it is shown: each path, followed by its reason on the next
    // line when there is one.
    static QString list_text(const QList<failed_file>& files);

    // The whole question as one text: the heading, the list and the question.
    QString text() const;
    QPushButton* keep_button() const { return keep; }
    QPushButton* undo_button() const { return undo; }

private:
    QLabel* heading = nullptr;
    QPlainTextEdit* list = nullptr;
    QLabel* question = nullptr;
    QPushButton* keep = nullptr;
    QPushButton* undo = nullptr;
};
