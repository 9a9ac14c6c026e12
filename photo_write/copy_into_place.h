#pragma once

#include <QString>

namespace orv {

class new_version_bytes;

// How a copy of one file's bytes over another, in place, ended.
struct copy_into_place_result
{
    enum state_t
    {
        done,      // the target holds the source's bytes
        untouched, // not a byte of the target was changed
        cut_off,   // the copy ended half-way: the target may hold a mix of both
    };
    state_t state = untouched;
    QString error; // the system's words for what went wrong; empty when done
};

// Copies every byte of `source` over the open file `target`
// into the same inode, so that its links, owner, mode and extended
// attributes stay, and cuts it to the source's size. The room is reserved
// first (where the file system cannot, its free space must hold the
// growth), so that a full disk, a quota or the holes of a sparse file end
// the copy before a byte is overwritten. Only
// the blocks that differ are written. Nothing is flushed to the disk here:
// the caller flushes the target once its time is set as well.
copy_into_place_result copy_into_place(const new_version_bytes& source, int target);

} // namespace orv
