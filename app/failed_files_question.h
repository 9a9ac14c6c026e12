#pragma once

#include "app/failed_file.h"

#include <QDialog>

class failed_files_list;
class QLabel;
class QPushButton;
class QScreen;

// The question after a fix in which some files could not be written: keep the
// changes in the other files, or undo them all. The failed files stand in a
// scrolling list, so the box fits the screen however many there are. Escape
// and the title-bar close keep the changes; only "Undo Changes" undoes them.
// The same box, with an OK button only, reports the files of a fix that wrote
// none (there is nothing to keep or undo), the files an undo could not
// restore, the files a fix or an undo wrote while ExifTool warned of something
// else it did to them, the files a load left out, and what a load found of
// Datewell's own files beside the files it read.
class failed_files_question : public QDialog
{
    Q_OBJECT
public:
    enum class kind {
        fix_failed,
        nothing_fixed,
        undo_failed,
        written_with_warnings,
        restored_with_warnings,
        left_out,
        found_beside
    };

    // `written_files`: how many files the fix did write (the question's count).
    failed_files_question(QWidget* parent, const QList<failed_file>& files, kind which = kind::fix_failed,
                          int written_files = 0);

    // Shows the question modally; true when the user chose "Undo Changes".
    // `written_files` files were written and would keep their changes.
    static bool ask_undo(QWidget* parent, const QList<failed_file>& files, int written_files);
    // Tells, modally, with an OK button, which files `which` concerns and
    // why: those a fix could not write when it wrote none at all
    // (nothing_fixed), those an undo could not restore (undo_failed), those a
    // fix wrote with ExifTool's warnings (written_with_warnings), those an
    // undo restored although ExifTool warned, now or in the fix, of changes
    // the undo does not take back (restored_with_warnings), those a load
    // left out (left_out), or the files and folders to which files that
    // Datewell left, found by a load, belong, with what was done with them
    // (found_beside).
    static void report(QWidget* parent, const QList<failed_file>& files, kind which);

    // The list as it is shown: each path, followed by its reason on the next
    // line when there is one.
    static QString list_text(const QList<failed_file>& files);

    // The whole box as one text: the heading, the list and the question.
    QString text() const;
    // The fix's question has "Keep changes" and "Undo Changes"; the undo's
    // report only "OK" (and no keep or undo button).
    QPushButton* keep_button() const { return keep; }
    QPushButton* undo_button() const { return undo; }
    QPushButton* ok_button() const { return ok; }

private:
    void fit_list_to(const QScreen* screen);
    static QString title_of(kind which);
    static QString heading_of(kind which, int count);

    QLabel* heading = nullptr;
    failed_files_list* list = nullptr;
    QLabel* question = nullptr;
    QPushButton* keep = nullptr;
    QPushButton* undo = nullptr;
    QPushButton* ok = nullptr;
};
