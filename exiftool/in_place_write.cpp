#include "exiftool/in_place_write.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace orv {

namespace {

bool exists_or_dangles(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// Copies all of `source` over `target` in place, so that the target keeps its
// inode, links and attributes, and makes it durable.
bool copy_in_place(const QString& source, const QString& target, QString* error)
{
    QFile from(source);
    QFile to(target);
    if (!from.open(QIODevice::ReadOnly)) {
        *error = from.errorString();
        return false;
    }
    if (!to.open(QIODevice::ReadWrite)) {
        *error = to.errorString();
        return false;
    }
    constexpr qint64 chunk_size = 1 << 20;
    while (!from.atEnd()) {
        const QByteArray chunk = from.read(chunk_size);
        if (chunk.isEmpty() && from.error() != QFileDevice::NoError) {
            *error = from.errorString();
            return false;
        }
        if (to.write(chunk) != chunk.size()) {
            *error = to.errorString();
            return false;
        }
    }
    if (!to.resize(from.size()) || !to.flush() || ::fsync(to.handle()) != 0) {
        *error = to.errorString();
        return false;
    }
    return true;
}

} // namespace

QString in_place_write::temporary_file_of(const QString& photo)
{
    return photo + QStringLiteral("_exiftool_tmp");
}

in_place_write::in_place_write(const QString& photo, const std::optional<file_identity>& before)
    : photo_path(photo)
    , temporary_path(temporary_file_of(photo))
    , before(before)
{
}

std::optional<in_place_write> in_place_write::begin(const QString& photo)
{
    if (exists_or_dangles(temporary_file_of(photo)))
        return std::nullopt;
    return in_place_write(photo, file_identity::of(photo));
}

in_place_write::settlement in_place_write::settle() const
{
    if (!exists_or_dangles(temporary_path))
        return {};
    if (file_identity::of(photo_path) == before) {
        // The child ended while it made the copy: the photo is as it was.
        QFile::remove(temporary_path);
        return {};
    }

    // The child ended while it copied the new version over the photo.
    settlement result;
    result.may_retry = false;
    QString error;
    if (put_back(&error)) {
        result.failure = QCoreApplication::translate(
            "orv::exiftool",
            "ExifTool stopped while it put the new version in place. The file was completed from ExifTool's "
            "copy; its dates in the file system may not have been set.");
    } else {
        result.failure = QCoreApplication::translate("orv::exiftool",
                                                     "ExifTool stopped while it put the new version in place, and "
                                                     "the file could not be completed (%1). The file may be "
                                                     "damaged; its complete new version is kept in \"%2\".")
                             .arg(error, temporary_path);
    }
    return result;
}

bool in_place_write::put_back(QString* error) const
{
    if (!copy_in_place(temporary_path, photo_path, error))
        return false;
    QFile::remove(temporary_path);
    return true;
}

} // namespace orv
