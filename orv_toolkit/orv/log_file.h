#pragma once

#include <QByteArray>
#include <QString>

class QFile;

namespace orv::log_file {

// Opens a file for writing that did not exist before: base_path + extension,
// or, when that is taken, base_path + " (2)" + extension, " (3)", and so on.
// Never follows a link or truncates an existing file. False when no file
// could be created (file.fileName() then names the first candidate).
bool open_new(QFile& file, const QString& base_path, const QString& extension);

// Writes data, flushes and closes the file. Returns how many bytes reached
// the file: data.size() when all went well.
qint64 write_and_close(QFile& file, const QByteArray& data);

} // namespace orv::log_file
