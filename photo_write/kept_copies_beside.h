#pragma once

#include <QString>
#include <QStringList>

namespace orv {

// The paths of every file, folder or link in the folder of `photo` that has
// the name of a kept copy of its new version (kept_copy_name), whoever made
// it; empty when there is none or the folder cannot be listed. Every such
// name there when the call begins is found, one made a moment before too.
// A folder is listed once and kept current after: on a local disk, by what
// the kernel tells of every name made, renamed or removed in it
// (folder_change_watch), so that the writes of a fix do not have it listed
// again for each photo; elsewhere (a network share, FUSE), it is listed again
// whenever its times or size changed, and a listing is kept only of a folder
// that had been left alone for longer than its times' steps. Touches the
// folder's disk; safe to call from any thread.
QStringList kept_copies_beside(const QString& photo);

} // namespace orv
