#include "photo_write/private_folder.h"

#include "photo_write/photo_write_log.h"
#include "photo_write/in_place_write.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace orv {

namespace {

const QLatin1String prefix(".datewell-");
constexpr int hex_digits = 16;

int open_folder(const QByteArray& path)
{
    return ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// The lock is this folder's only when no one else holds it; a file system
// that knows no locks leaves the folder unlocked (it is this write's own all
// the same: made just now under a random name).
bool lock(int descriptor, bool wait_for_none)
{
    if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0)
        return true;
    return wait_for_none && errno != EWOULDBLOCK;
}

} // namespace

QString private_folder::name_beside(const QString& photo)
{
    const quint64 token = QRandomGenerator::system()->generate64();
    return QFileInfo(photo).path() + QLatin1Char('/') + prefix
           + QStringLiteral("%1").arg(token, hex_digits, 16, QLatin1Char('0'));
}

bool private_folder::is_private_folder_name(const QString& file_name)
{
    static const QRegularExpression form(QStringLiteral("^\\.datewell-[0-9a-f]{16}$"));
    return form.match(file_name).hasMatch();
}

private_folder::private_folder(const QString& path, int descriptor)
    : folder_path(path)
    , descriptor(descriptor)
{
}

private_folder::~private_folder()
{
    ::close(descriptor);
}

std::shared_ptr<private_folder> private_folder::make(const QString& path, const QString& photo, QString& why)
{
    const QByteArray name = QFile::encodeName(path);
    if (::mkdir(name.constData(), 0700) != 0) {
        const int error = errno;
        const QString folder = QFileInfo(path).path();
        if (error == EEXIST)
            why = in_place_write::in_the_way(path, photo);
        else if (error == EACCES || error == EPERM || error == EROFS)
            why = QCoreApplication::translate("orv::exiftool",
                                              "\"%1\" was not written: its folder \"%2\" cannot be written (%3), "
                                              "and Datewell writes the new version of a file beside it.")
                      .arg(photo, folder, QString::fromLocal8Bit(std::strerror(error)));
        else
            why = QCoreApplication::translate("orv::exiftool",
                                              "\"%1\" was not written: Datewell could not make the folder \"%2\" "
                                              "for its new version (%3).")
                      .arg(photo, path, QString::fromLocal8Bit(std::strerror(error)));
        return nullptr;
    }
    const int descriptor = open_folder(name);
    if (descriptor < 0 || !lock(descriptor, true)) {
        why = QCoreApplication::translate("orv::exiftool",
                                          "\"%1\" was not written: Datewell could not open the folder \"%2\" it "
                                          "made for its new version (%3).")
                  .arg(photo, path, QString::fromLocal8Bit(std::strerror(errno)));
        if (descriptor >= 0)
            ::close(descriptor);
        ::rmdir(name.constData());
        return nullptr;
    }
    return std::shared_ptr<private_folder>(new private_folder(path, descriptor));
}

std::shared_ptr<private_folder> private_folder::take_left(const QString& path)
{
    const int descriptor = open_folder(QFile::encodeName(path));
    if (descriptor < 0)
        return nullptr;
    struct stat status = {};
    if (::fstat(descriptor, &status) != 0 || status.st_uid != ::geteuid() || !lock(descriptor, false)) {
        ::close(descriptor);
        return nullptr;
    }
    return std::shared_ptr<private_folder>(new private_folder(path, descriptor));
}

bool private_folder::remove() const
{
    // Through the open descriptor: a name put into the folder's place since
    // does not lead anywhere else.
    const int listing = ::openat(descriptor, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (DIR* entries = listing >= 0 ? ::fdopendir(listing) : nullptr) {
        while (const struct dirent* entry = ::readdir(entries)) {
            if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
                continue;
            if (::unlinkat(descriptor, entry->d_name, 0) != 0 && errno == EISDIR)
                ::unlinkat(descriptor, entry->d_name, AT_REMOVEDIR);
        }
        ::closedir(entries);
    } else if (listing >= 0) {
        ::close(listing);
    }
    if (::rmdir(QFile::encodeName(folder_path).constData()) == 0 || errno == ENOENT)
        return true;
    qCWarning(photo_write_log(), "%s: Could not remove '%s': %s", Q_FUNC_INFO, qUtf8Printable(folder_path),
              std::strerror(errno));
    return false;
}

} // namespace orv
