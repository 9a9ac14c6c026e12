#include "photo_write/private_folder.h"

#include "photo_write/in_place_write.h"
#include "photo_write/open_file.h"
#include "photo_write/photo_write_log.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringList>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace orv {

namespace {

const QLatin1String prefix(".datewell-");
constexpr int hex_digits = 16;
// Fresh names tried before a folder that cannot be made counts as taken.
constexpr int name_attempts = 3;

// Inside each folder, made by Datewell alone: no one else may write into it.
constexpr char mark_name[] = ".datewell-folder";
constexpr char mark_text[] = "A folder of Datewell's for the new version of a file it writes.\n";

QString system_error(int error = errno)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString random_name()
{
    const quint64 token = QRandomGenerator::system()->generate64();
    return prefix + QStringLiteral("%1").arg(token, hex_digits, 16, QLatin1Char('0'));
}

int open_folder_at(int parent, const QByteArray& name)
{
    return ::openat(parent, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// A folder no one but this user may change: its own, and writable by no one
// else (a file system without modes, such as FAT, shows the mount's mode for
// every folder).
bool only_this_user_may_change(const struct stat& status)
{
    return S_ISDIR(status.st_mode) && status.st_uid == ::geteuid() && (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// The names in the open folder `folder`, "." and ".." left out; nothing when
// it cannot be listed.
std::optional<std::vector<QByteArray>> names_in(int folder)
{
    const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* entries = listing >= 0 ? ::fdopendir(listing) : nullptr;
    if (!entries) {
        if (listing >= 0)
            ::close(listing);
        return std::nullopt;
    }
    std::vector<QByteArray> names;
    while (const struct dirent* entry = ::readdir(entries))
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.emplace_back(entry->d_name);
    ::closedir(entries);
    return names;
}

bool writes_mark(int folder)
{
    const int mark = ::openat(folder, mark_name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (mark < 0)
        return false;
    const qint64 length = qint64(sizeof(mark_text) - 1);
    const bool written = ::write(mark, mark_text, size_t(length)) == length;
    ::close(mark);
    return written;
}

bool holds_mark(int folder)
{
    const int mark = ::openat(folder, mark_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (mark < 0)
        return false;
    struct stat status = {};
    char text[sizeof(mark_text)] = {};
    const bool is_file = ::fstat(mark, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == ::geteuid()
                         && status.st_size == qint64(sizeof(mark_text) - 1);
    const bool same = is_file && ::read(mark, text, sizeof(text)) == qint64(sizeof(mark_text) - 1)
                      && std::memcmp(text, mark_text, sizeof(mark_text) - 1) == 0;
    ::close(mark);
    return same;
}

// Whether the open folder `folder` holds, beside its mark, at most what a
// write leaves: one file of this user with no other name.
bool holds_only_what_a_write_leaves(int folder)
{
    const std::optional<std::vector<QByteArray>> names = names_in(folder);
    if (!names)
        return false;
    int others = 0;
    for (const QByteArray& name : *names) {
        if (name == mark_name)
            continue;
        struct stat status = {};
        if (++others > 1 || ::fstatat(folder, name.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0
            || !S_ISREG(status.st_mode) || status.st_uid != ::geteuid() || status.st_nlink != 1)
            return false;
    }
    return true;
}

// The lock is this folder's only when no one else holds it; a file system
// that knows no locks leaves a folder just made unlocked (it is this write's
// own all the same: made just now under a random name).
bool lock(int descriptor, bool file_system_may_lack_locks)
{
    if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0)
        return true;
    return file_system_may_lack_locks && errno != EWOULDBLOCK;
}

QString not_made_text(const QString& photo, const QString& path, const QString& why)
{
    return QCoreApplication::translate("orv::exiftool",
                                       "\"%1\" was not written: Datewell could not make the folder \"%2\" for its "
                                       "new version (%3).")
        .arg(photo, path, why);
}

} // namespace

bool private_folder::is_private_folder_name(const QString& file_name)
{
    static const QRegularExpression form(QStringLiteral("^\\.datewell-[0-9a-f]{16}$"));
    return form.match(file_name).hasMatch();
}

QString private_folder::mark_file_name()
{
    return QString::fromLatin1(mark_name);
}

QByteArray private_folder::mark_contents()
{
    return QByteArray(mark_text);
}

private_folder::private_folder(const QString& path, int parent, int folder)
    : folder_path(path)
    , parent(parent)
    , folder(folder)
{
}

private_folder::~private_folder()
{
    remove();
    ::close(folder);
    ::close(parent);
}

std::shared_ptr<private_folder> private_folder::make(const QString& photo, QString& why)
{
    const QString parent_path = QFileInfo(photo).path();
    const int parent = ::open(QFile::encodeName(parent_path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parent < 0) {
        why = not_made_text(photo, parent_path, system_error());
        return nullptr;
    }
    QString path;
    QByteArray name;
    int error = EEXIST;
    for (int attempt = 0; attempt < name_attempts && error == EEXIST; ++attempt) {
        path = parent_path + QLatin1Char('/') + random_name();
        name = QFile::encodeName(QFileInfo(path).fileName());
        error = ::mkdirat(parent, name.constData(), 0700) == 0 ? 0 : errno;
    }
    if (error != 0) {
        ::close(parent);
        if (error == EEXIST)
            why = in_place_write::in_the_way(path, photo);
        else if (error == EACCES || error == EPERM || error == EROFS)
            why = QCoreApplication::translate("orv::exiftool",
                                              "\"%1\" was not written: its folder \"%2\" cannot be written (%3), "
                                              "and Datewell writes the new version of a file beside it.")
                      .arg(photo, parent_path, system_error(error));
        else
            why = not_made_text(photo, path, system_error(error));
        return nullptr;
    }
    // Another user who may write into the photo's folder can have put
    // something else under the name in between: only an empty folder of
    // this user's is the one just made. (Its mode tells nothing more on a
    // file system without modes.)
    const int folder = open_folder_at(parent, name);
    struct stat status = {};
    const std::optional<std::vector<QByteArray>> names =
        folder >= 0 ? names_in(folder) : std::optional<std::vector<QByteArray>>();
    if (folder < 0 || ::fstat(folder, &status) != 0 || status.st_uid != ::geteuid() || !names || !names->empty()) {
        qCWarning(photo_write_log(), "%s: '%s' is not the folder Datewell just made there; left as it is.",
                  Q_FUNC_INFO, qUtf8Printable(path));
        why = QCoreApplication::translate("orv::exiftool",
                                          "\"%1\" was not written: another program put something else in place of "
                                          "the folder \"%2\" that Datewell made for its new version; it was left "
                                          "as it is.")
                  .arg(photo, path);
        if (folder >= 0)
            ::close(folder);
        ::close(parent);
        return nullptr;
    }
    std::shared_ptr<private_folder> made(new private_folder(path, parent, folder));
    if (!lock(folder, true) || !writes_mark(folder)) {
        why = not_made_text(photo, path, system_error());
        return nullptr; // the folder goes with `made`
    }
    return made;
}

private_folder::left_state private_folder::look_at_left(const QString& path, std::shared_ptr<private_folder>& left)
{
    const int parent =
        ::open(QFile::encodeName(QFileInfo(path).path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parent < 0)
        return left_state::not_datewells;
    const int folder = open_folder_at(parent, QFile::encodeName(QFileInfo(path).fileName()));
    struct stat status = {};
    if (folder < 0 || ::fstat(folder, &status) != 0 || !only_this_user_may_change(status) || !holds_mark(folder)) {
        if (folder >= 0)
            ::close(folder);
        ::close(parent);
        return left_state::not_datewells;
    }
    if (!lock(folder, false)) {
        ::close(folder);
        ::close(parent);
        return left_state::held;
    }
    // Checked once the lock is held: no write of this user adds to it now.
    if (!holds_only_what_a_write_leaves(folder)) {
        ::close(folder);
        ::close(parent);
        return left_state::not_datewells;
    }
    left.reset(new private_folder(path, parent, folder));
    return left_state::removable;
}

QString private_folder::path_for_child(const QString& name) const
{
    const QString through_process =
        QStringLiteral("/proc/%1/fd/%2").arg(QCoreApplication::applicationPid()).arg(folder);
    struct stat seen = {};
    struct stat held = {};
    if (::stat(QFile::encodeName(through_process).constData(), &seen) == 0 && ::fstat(folder, &held) == 0
        && same_file(seen, held))
        return through_process + QLatin1Char('/') + name;
    qCWarning(photo_write_log(), "%s: /proc does not lead to '%s'; ExifTool is given its path.", Q_FUNC_INFO,
              qUtf8Printable(folder_path));
    return folder_path + QLatin1Char('/') + name;
}

QString private_folder::held_file_name() const
{
    const std::optional<std::vector<QByteArray>> names = names_in(folder);
    QStringList held;
    for (const QByteArray& name : names.value_or(std::vector<QByteArray>()))
        if (name != mark_name)
            held << QFile::decodeName(name);
    return held.size() == 1 ? held.first() : QString();
}

bool private_folder::remove()
{
    if (removed)
        return true;
    // Only this user may write into the folder: whatever is in it is what
    // this user's ExifTool and Datewell put there.
    if (const std::optional<std::vector<QByteArray>> names = names_in(folder))
        for (const QByteArray& name : *names)
            if (name != mark_name && ::unlinkat(folder, name.constData(), 0) != 0 && errno == EISDIR)
                ::unlinkat(folder, name.constData(), AT_REMOVEDIR);
    // The folder goes by its name, so only while the name still leads to it;
    // one renamed away keeps its mark, which tells what it is.
    const QByteArray name = QFile::encodeName(QFileInfo(folder_path).fileName());
    struct stat named = {};
    struct stat held = {};
    if (::fstatat(parent, name.constData(), &named, AT_SYMLINK_NOFOLLOW) != 0 || ::fstat(folder, &held) != 0
        || !same_file(named, held)) {
        qCWarning(photo_write_log(), "%s: '%s' was renamed by another program; Datewell's empty folder stays "
                                     "wherever it was moved.",
                  Q_FUNC_INFO, qUtf8Printable(folder_path));
        return false;
    }
    ::unlinkat(folder, mark_name, 0);
    removed = ::unlinkat(parent, name.constData(), AT_REMOVEDIR) == 0 || errno == ENOENT;
    if (!removed)
        qCWarning(photo_write_log(), "%s: Could not remove '%s': %s", Q_FUNC_INFO, qUtf8Printable(folder_path),
                  std::strerror(errno));
    return removed;
}

} // namespace orv
