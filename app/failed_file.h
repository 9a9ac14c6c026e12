#pragma once

#include <QList>
#include <QString>

// A file that a fix or an undo could not write, with ExifTool's words on why
// (or the program's own, for a file it did not send).
struct failed_file
{
    QString path;
    QString reason;
};

using failed_files = QList<failed_file>;

// What a fix (or its undo) reports about the files it did not write cleanly:
// the ones it left alone or could not write, and the ones it wrote while
// ExifTool warned of something else it did to them (each with ExifTool's
// warnings).
struct fix_report
{
    failed_files failed;
    failed_files written_with_warnings;
};

// `first` followed by `then`, one entry per file: a file in both keeps its
// place in `first` and gets the reason lines of `then` that it lacks.
failed_files joined_by_file(failed_files first, const failed_files& then);
