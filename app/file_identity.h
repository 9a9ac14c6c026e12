#pragma once

#include <QString>

#include <optional>

// What tells, without reading it, whether a path still holds the file that was
// read from it: the file's device and inode (a file moved over the path is
// another one), its size and its modification and status-change times (a file
// copied over it in place changes them; the status-change time cannot be set
// back by anyone).
struct file_identity
{
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modified_ns = 0;
    qint64 status_changed_ns = 0;

    // The identity of the file at `path`, following links; nothing when no
    // file is there.
    static std::optional<file_identity> of(const QString& path);

    bool operator==(const file_identity& other) const;
    bool operator!=(const file_identity& other) const { return !(*this == other); }
};

// When an identity was taken: as the file was read for the table, or right
// after the fix wrote it.
enum class identity_taken { at_load, after_fix };

// Why the file at `path` may not be written from what was known of it when it
// had the identity `recorded`: it is gone, or it has changed since. Empty when
// it is still the same file.
QString why_file_changed(const QString& path, const std::optional<file_identity>& recorded, identity_taken when);
