#pragma once

#include "photo_write/file_identity.h"
#include "photo_write/leftover_sweep.h"

#include <QDateTime>
#include <QString>
#include <QList>

#include <optional>

namespace orv {

// The times the file system keeps for a file, in local time; invalid where
// it keeps none (or there was no file).
struct file_times
{
    QDateTime born;
    QDateTime status_changed;
    QDateTime modified;

    // The times of the file at `path`, following links. Touches its disk.
    static file_times of(const QString& path);
};

// What the worker learns about a photo just before it sends ExifTool the
// command that reads it, so that the thread that asked for the read never
// touches the photo's disk itself.
struct read_precheck
{
    // Why the read was not sent (the photo may not be read, or a new version
    // of it was left beside it: kept_new_version); empty when it was.
    QString refusal;
    // What the user is told of Datewell's own files found beside the photo
    // and what was done with them (kept_new_version, leftover_sweep), each
    // with the file it belongs to, which need not be this photo; the photo
    // is read all the same.
    QList<leftover_note> notes;
    // The photo's identity, taken before ExifTool reads it: a file replaced
    // meanwhile then counts as changed. Nothing when no file is there.
    std::optional<file_identity> identity;
    file_times times;
};

// Looks at `photo` for its read: whether it may be read, what Datewell left
// beside it, its identity and its times. Every call touches the photo's disk, so it runs on the worker thread,
// just before the command is sent.
read_precheck check_before_read(const QString& photo);

} // namespace orv
