#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

struct stat;

namespace orv {

// What tells, cheaply, whether a path still holds the same file with the same
// contents: the file's device and inode (a file moved over the path is
// another one), its size, its modification and status-change times (any byte
// written in place changes them on most file systems; the status-change time
// cannot be set back by anyone) and a fingerprint of its first and last
// blocks, where photos and videos keep their metadata. The fingerprint is what
// notices a rewrite on FAT and exFAT memory cards, which have no
// status-change time of their own: there a program that keeps the size and
// sets the modification time back leaves every other part unchanged.
struct file_identity
{
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modified_ns = 0;
    qint64 status_changed_ns = 0;
    QByteArray fingerprint;

    // The identity of the file at `path`, following links; nothing when no
    // file is there or it cannot be read.
    static std::optional<file_identity> of(const QString& path);
    // The identity of the open file `descriptor`.
    static std::optional<file_identity> of_descriptor(int descriptor);

    // What `status` tells, without a fingerprint.
    static file_identity of_status(const struct stat& status);

    // How many bytes at each end of a file the fingerprint covers.
    static constexpr qint64 fingerprinted_block = 64 * 1024;

    bool operator==(const file_identity& other) const;
    bool operator!=(const file_identity& other) const { return !(*this == other); }
};

} // namespace orv
