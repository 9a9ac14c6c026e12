#pragma once

#include <QString>
#include <QStringList>

namespace orv {

// The paths of every file, folder or link in the folder of `photo` that has
// the name of a kept copy of its new version (kept_copy_name), whoever made
// it; empty when there is none or the folder cannot be listed. Lists the
// folder once and again only when it changed since: a load of a folder of
// thousands of photos lists it once, not once a photo. Touches the folder's
// disk; safe to call from any thread.
QStringList kept_copies_beside(const QString& photo);

} // namespace orv
