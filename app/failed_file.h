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

// What a fix reports about the files it did not write cleanly: the ones it
// left alone or could not write, and the ones it wrote while ExifTool warned
// of something else it did to them (each with ExifTool's warnings).
struct fix_report
{
    failed_files failed;
    failed_files written_with_warnings;
};
