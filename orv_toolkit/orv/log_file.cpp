#include "orv/log_file.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>

namespace orv::log_file {

bool open_new(QFile& file, const QString& base_path, const QString& extension)
{
    constexpr int max_attempts = 1000;
    for (int attempt = 1; attempt <= max_attempts; ++attempt) {
        const QString number = attempt == 1 ? QString() : QStringLiteral(" (%1)").arg(attempt);
        file.setFileName(base_path + number + extension);
        // NewOnly creates the file exclusively: an existing file or link fails.
        if (file.open(QIODevice::WriteOnly | QIODevice::Text | QIODevice::NewOnly))
            return true;
        if (!QFile::exists(file.fileName()) && !QFileInfo(file.fileName()).isSymLink())
            break; // not taken, so it cannot be created at all
    }
    file.setFileName(base_path + extension);
    return false;
}

qint64 write_and_close(QFile& file, const QByteArray& data)
{
    const qint64 accepted = qMax<qint64>(file.write(data), 0);
    if (!file.flush())
        qDebug("Failed to flush logfile QFile instance.");
    // What is still buffered after the flush never reached the file.
    const qint64 reached = accepted - file.bytesToWrite();
    file.close();
    return reached;
}

} // namespace orv::log_file
