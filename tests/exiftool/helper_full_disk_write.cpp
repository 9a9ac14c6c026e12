// Run inside a small file system of its own (a tmpfs that the test mounts in
// a mount namespace): lays out a photo in FOLDER as LAYOUT ("plain",
// "symlink": photo.jpg names target.jpg, "hardlink": photo.jpg and
// target.jpg are one file), fills the disk until room for ExifTool's copy of
// the photo is left but not for the photo to grow as well, writes COMMENT
// into photo.jpg through the bridge and reports, one "key=value" a line:
// written, reason, link (photo.jpg is still a symbolic link), intact (every
// name of the photo holds the source's bytes), temporary (a temporary file
// was left).
//   helper_full_disk_write FOLDER LAYOUT SOURCE NEW_SIZE COMMENT_LENGTH

#include "exiftool/exiftool.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/statvfs.h>
#include <unistd.h>

#include <cstdio>

namespace {

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

qint64 available(const QString& folder)
{
    struct statvfs space = {};
    if (::statvfs(QFile::encodeName(folder).constData(), &space) != 0)
        return -1;
    return qint64(space.f_bavail) * qint64(space.f_frsize);
}

bool fill(const QString& path, qint64 bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray chunk(64 * 1024, 'x');
    while (bytes > 0) {
        const qint64 part = qMin<qint64>(bytes, chunk.size());
        if (file.write(chunk.constData(), part) != part)
            return false;
        bytes -= part;
    }
    return file.flush();
}

void say(const char* key, const QString& value)
{
    std::printf("%s=%s\n", key, qPrintable(QString(value).replace(QLatin1Char('\n'), QLatin1Char(' '))));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 6)
        return 2;
    const QDir folder(arguments[1]);
    const QString layout = arguments[2];
    const QByteArray source = contents(arguments[3]);
    const qint64 new_size = arguments[4].toLongLong();
    const int comment_length = arguments[5].toInt();
    const QString photo = folder.filePath(QStringLiteral("photo.jpg"));
    const QString target = folder.filePath(QStringLiteral("target.jpg"));

    QFile file(layout == QLatin1String("plain") ? photo : target);
    if (source.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(source) != source.size())
        return 3;
    file.close();
    if (layout == QLatin1String("symlink") && !QFile::link(QStringLiteral("target.jpg"), photo))
        return 4;
    if (layout == QLatin1String("hardlink") && ::link(QFile::encodeName(target), QFile::encodeName(photo)) != 0)
        return 4;

    // Room for the copy and a little more, less than the growth.
    const qint64 leave = new_size + comment_length / 4;
    const qint64 filler = (available(folder.path()) - leave) / 4096 * 4096;
    if (filler <= 0 || !fill(folder.filePath(QStringLiteral("filler")), filler))
        return 5;

    QString reason;
    const bool written =
        orv::exiftool::write_tags(photo, {{QStringLiteral("Comment"), QString(comment_length, QLatin1Char('c'))}},
                                  &reason);
    orv::exiftool::shutdown();

    say("written", written ? QStringLiteral("1") : QStringLiteral("0"));
    say("reason", reason);
    say("link", QFileInfo(photo).isSymLink() ? QStringLiteral("1") : QStringLiteral("0"));
    const bool intact = contents(photo) == source && (layout == QLatin1String("plain") || contents(target) == source);
    say("intact", intact ? QStringLiteral("1") : QStringLiteral("0"));
    say("temporary",
        QFileInfo::exists(photo + QStringLiteral("_exiftool_tmp")) ? QStringLiteral("1") : QStringLiteral("0"));
    return 0;
}
