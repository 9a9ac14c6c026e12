#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

namespace orv {

// What the user is told of one thing a sweep found: the file it belongs to
// (the photo whose new version it was, where its name tells; else the folder
// it was found in), and what it was and what was done with it.
struct leftover_note
{
    QString belongs_to;
    QString text;
};

// Finds what Datewells that were ended left in the folders of the photos
// read and written: private folders (private_folder) that carry Datewell's
// mark, hold only what a write leaves and whose lock is free are removed with
// what they hold; one held by a running write is left alone; anything else
// under such a name is named and left as it is.
// Files "<photo>.datewell-part-<16 hex digits>", where earlier versions of
// Datewell had ExifTool write, are named, not removed (nothing tells whether
// such a Datewell still writes one). Each folder is listed at its first read
// or write, and for a read again once it changed since. Lives on the worker
// thread: it touches the folders' disks.
class leftover_sweep
{
public:
    // Sweeps the folder of `photo` when it is due (`for_read`: a read, which
    // sweeps again a folder that changed since); what the user is to be told
    // of what was found, one note each.
    QList<leftover_note> sweep_beside(const QString& photo, bool for_read);

    // Sweeps `folder` now.
    static QList<leftover_note> sweep(const QString& folder);

private:
    QHash<QString, QDateTime> swept; // each folder swept, with its modification time then
};

} // namespace orv
