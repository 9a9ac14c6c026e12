#pragma once

#include "app/failed_file.h"

#include <QList>
#include <QPlainTextEdit>
#include <QStringList>

// The list of the failed-files question: each file's path, then its reason,
// indented and in a quieter colour. Every line wraps at the list's width, so
// nothing is cut off at the right edge; it scrolls when there are more files
// than it shows.
class failed_files_list : public QPlainTextEdit
{
    Q_OBJECT
public:
    static constexpr int files_in_view = 8;

    failed_files_list(const QList<failed_file>& files, QWidget* parent);

    // The lines of one file in the list: its path, then each line of its
    // reason, indented. A line break inside one of the file's names (its
    // path, its folder, its own name) is the name's own: it stays inside its
    // line, and what follows it is neither indented nor trimmed, so that the
    // name, and a command that names the file, is copied from the list as it
    // is.
    static QStringList lines_of(const failed_file& file);

    // Makes the list `width` pixels wide and tall enough for the first eight
    // files as they wrap at that width (at least twelve lines, if there are
    // as many, and no more than all files take).
    void fit_to_width(int width);
    // Shrinks the list to at most `most` pixels, the room the screen leaves
    // it, keeping at least a few lines.
    void limit_height(int most);

private:
    QList<failed_file> files;
};
