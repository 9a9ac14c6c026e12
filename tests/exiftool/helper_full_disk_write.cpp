// Run inside a small file system of its own (a tmpfs that the test mounts in
// a mount namespace): lays out a photo in FOLDER as LAYOUT ("plain",
// "symlink": photo names target, "hardlink": photo and target are one file,
// "sparse": the same with every block of zeros of the source left a hole),
// the names ending in the source's extension; fills the disk until room for
// a new version of the photo is left (a sparse one: its size and 3 MiB) but
// not for the photo to grow as well, writes a text of COMMENT_LENGTH
// characters into the photo through the bridge and reports, one "key=value"
// a line: written, reason, link (photo is still a symbolic link), intact
// (every name of the photo holds the source's bytes), temporary (a file the
// write made was left).
//   helper_full_disk_write FOLDER LAYOUT SOURCE NEW_SIZE COMMENT_LENGTH

#include "exiftool/exiftool.h"
#include "support/key_value_lines.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/statvfs.h>
#include <unistd.h>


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

// Writes `bytes` to `file`, leaving every block of zeros a hole.
bool write_sparse(QFile& file, const QByteArray& bytes)
{
    constexpr int block = 4096;
    for (int offset = 0; offset < bytes.size(); offset += block) {
        const QByteArray part = bytes.mid(offset, block);
        if (part.count('\0') == part.size())
            continue;
        if (!file.seek(offset) || file.write(part) != part.size())
            return false;
    }
    return file.resize(bytes.size());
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
    const QString extension = QFileInfo(arguments[3]).suffix();
    const QString photo = folder.filePath(QStringLiteral("photo.") + extension);
    const QString target_name = QStringLiteral("target.") + extension;
    const QString target = folder.filePath(target_name);
    const bool sparse = layout == QLatin1String("sparse");

    QFile file(layout == QLatin1String("plain") ? photo : target);
    if (source.isEmpty() || !file.open(QIODevice::WriteOnly))
        return 3;
    if (sparse ? !write_sparse(file, source) : file.write(source) != source.size())
        return 3;
    file.close();
    if (layout == QLatin1String("symlink") && !QFile::link(target_name, photo))
        return 4;
    if ((layout == QLatin1String("hardlink") || sparse)
        && ::link(QFile::encodeName(target), QFile::encodeName(photo)) != 0)
        return 4;

    // Room for the copy and a little more, less than the growth; for a sparse
    // photo, its size and some more, less than the holes it has.
    const qint64 leave = sparse ? source.size() + 3 * 1024 * 1024 : new_size + comment_length / 4;
    const qint64 filler = (available(folder.path()) - leave) / 4096 * 4096;
    if (filler <= 0 || !fill(folder.filePath(QStringLiteral("filler")), filler))
        return 5;

    const QString tag = extension == QLatin1String("tif") ? QStringLiteral("IFD0:ImageDescription")
                                                           : QStringLiteral("Comment");
    QString reason;
    const bool written = orv::exiftool::write_tags(photo, {{tag, QString(comment_length, QLatin1Char('c'))}}, &reason);
    orv::exiftool::shutdown();

    test_support::print_key_value("written", written ? QStringLiteral("1") : QStringLiteral("0"));
    test_support::print_key_value("reason", reason);
    test_support::print_key_value("link", QFileInfo(photo).isSymLink() ? QStringLiteral("1") : QStringLiteral("0"));
    const bool intact = contents(photo) == source && (layout == QLatin1String("plain") || contents(target) == source);
    test_support::print_key_value("intact", intact ? QStringLiteral("1") : QStringLiteral("0"));
    const QStringList made = folder.entryList({QStringLiteral("*_exiftool_tmp"), QStringLiteral("*.datewell-*")},
                                              QDir::Files | QDir::Hidden);
    test_support::print_key_value("temporary", made.isEmpty() ? QStringLiteral("0") : QStringLiteral("1"));
    return 0;
}
