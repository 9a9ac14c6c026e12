#pragma once

#include <QString>

#include <optional>

namespace orv {

// What tells, without reading it, whether a path still holds the same file
// with the same contents: the file's device and inode (a file moved over the
// path is another one), its size and its modification and status-change
// times (any byte written in place changes them; the status-change time
// cannot be set back by anyone).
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

} // namespace orv
