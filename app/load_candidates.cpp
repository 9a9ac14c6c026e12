/*
 * Turns the paths a user offers into candidate files for the load. A folder gives its non-hidden
 * files and a path gives itself. Datewell's own files are taken out of folder listings by name. A
 * raw listing through the C directory calls adds the names whose bytes Qt cannot list, and
 * is_loadable_path then passes on regular files and names holding U+FFFD.
 */
#include "app/load_candidates.h"

#include "photo_write/disk_call_watch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The non-hidden files of `folder` whose names Qt cannot list, because their
// bytes do not decode in the file-name encoding.
QStringList undecodable_files_in(const QString& folder)
{
    QStringList files;
    DIR* listing = ::opendir(QFile::encodeName(folder).constData());
    if (!listing)
        return files;
    const QString prefix = QDir(folder).absolutePath() + QLatin1Char('/');
    while (const dirent* entry = ::readdir(listing)) {
        const QByteArray name(entry->d_name);
        // Hidden names, "." and ".." among them, are skipped. A name that comes back to the same
        // bytes after decoding and encoding is one Qt's listing already holds, so only names that
        // fail that round trip are added.
        if (name.startsWith('.') || QFile::encodeName(QFile::decodeName(name)) == name)
            continue;
        struct stat status;
        // Flag 0 follows a symbolic link, so a link to a regular file counts; a failed stat or a
        // folder is left out.
        if (::fstatat(::dirfd(listing), entry->d_name, &status, 0) != 0 || !S_ISREG(status.st_mode))
            continue;
        files << prefix + QFile::decodeName(name);
    }
    ::closedir(listing);
    return files;
}

} // namespace

bool is_datewell_own_file(const QString& path)
{
    static const QRegularExpression own_name(QStringLiteral("\\.datewell-(new|part-[0-9a-f]{16})$"));
    static const QRegularExpression work_folder(QStringLiteral("^\\.datewell-[0-9a-f]{16}$"));
    const QFileInfo file(path);
    // Only the direct parent's name is checked: "/p/.datewell-0123456789abcdef/a.jpg" matches, a
    // file one folder deeper does not.
    return own_name.match(file.fileName()).hasMatch()
           || work_folder.match(QFileInfo(file.path()).fileName()).hasMatch();
}

QStringList files_in_folder(const QString& folder)
{
    QStringList files;
    // Unreadable files too: the load names them with the reason, rather than
    // they vanish from what the user offered.
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QFileInfo& entry : entries)
        files << entry.absoluteFilePath();
    files += undecodable_files_in(folder);
    // A photo's load names what of Datewell's own lies beside it.
    files.erase(std::remove_if(files.begin(), files.end(), &is_datewell_own_file), files.end());
    return files;
}

QStringList files_of_open_request(const QString& path)
{
    const QStringList candidates = QFileInfo(path).isDir() ? files_in_folder(path) : QStringList{path};

    QStringList files;
    for (const QString& candidate : candidates) {
        if (is_loadable_path(candidate))
            files << candidate;
    }
    return files;
}

QStringList files_offered(const QStringList& paths, orv::disk_call_watch& calls)
{
    QStringList files;
    for (const QString& path : paths) {
        // The watch object lives to the end of each pass, so it spans all of that path's disk
        // work.
        const orv::disk_call_watch::call call(calls, path);
        files << files_of_open_request(path);
    }
    return files;
}

bool is_loadable_path(const QString& path)
{
    return QFileInfo(path).isFile() || path.contains(QChar::ReplacementCharacter);
}
