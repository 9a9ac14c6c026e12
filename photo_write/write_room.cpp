#include "photo_write/write_room.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <sys/statvfs.h>

namespace orv {

namespace {

// More than a write of date tags makes a photo grow by.
constexpr qint64 growth_allowance = 1 << 20;

struct file_system_room
{
    bool known = false;
    quint64 device = 0;
    qint64 available = 0;
};

file_system_room room_of(const QString& folder)
{
    file_system_room room;
    const QByteArray name = QFile::encodeName(folder);
    struct stat status = {};
    struct statvfs space = {};
    if (::stat(name.constData(), &status) != 0 || ::statvfs(name.constData(), &space) != 0)
        return room;
    // A file system without a size (some FUSE drivers report every field as
    // 0) tells nothing about its room.
    if (space.f_blocks == 0)
        return room;
    room.known = true;
    room.device = quint64(status.st_dev);
    room.available = qint64(space.f_bavail) * qint64(space.f_frsize);
    return room;
}

// The bytes of the file at `path` that the disk does not hold yet: the holes
// of a sparse file.
qint64 holes_of(const QString& path)
{
    struct stat status = {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return 0;
    return qMax<qint64>(0, qint64(status.st_size) - qint64(status.st_blocks) * 512);
}

QString megabytes(qint64 bytes)
{
    return QString::number(double(bytes) / (1024.0 * 1024.0), 'f', 1);
}

} // namespace

QString lack_of_room_to_write(const QString& photo)
{
    const QFileInfo name(photo);
    const QFileInfo target(name.canonicalFilePath());
    if (!target.exists())
        return {};
    // The copy goes beside the name; the photo grows where it really is.
    const file_system_room beside = room_of(name.absolutePath());
    const file_system_room where = room_of(target.absolutePath());
    if (!beside.known || !where.known)
        return {};

    const qint64 copy = target.size() + growth_allowance;
    // The photo needs room for its holes and for its growth.
    const qint64 in_place = holes_of(target.filePath()) + growth_allowance;
    const bool shared = beside.device == where.device;
    qint64 needed = 0;
    qint64 available = 0;
    if (shared) {
        needed = copy + in_place;
        available = beside.available;
    } else if (beside.available < copy) {
        needed = copy;
        available = beside.available;
    } else {
        needed = in_place;
        available = where.available;
    }
    if (available >= needed)
        return {};
    return QCoreApplication::translate("orv::exiftool",
                                       "There is not enough free space on the disk to write \"%1\" safely: about "
                                       "%2 MB are needed, %3 MB are free.")
        .arg(photo, megabytes(needed), megabytes(available));
}

} // namespace orv
