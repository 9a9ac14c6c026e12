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
