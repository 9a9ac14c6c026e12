#pragma once

#include <QByteArray>
#include <QString>

namespace orv {

// Writes bytes to a file at path in a folder that others can write to as well
// (the shared temporary folder), replacing its content. Whatever someone else
// placed at that path (a symbolic link, a file of theirs, a second name of
// another file) is neither followed nor written: the call fails instead.
// True when every byte was written.
bool write_own_file(const QString& path, const QByteArray& bytes);

} // namespace orv
