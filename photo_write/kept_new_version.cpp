#include "photo_write/kept_new_version.h"

#include "photo_write/photo_write_log.h"
#include "photo_write/in_place_write.h"
#include "photo_write/open_file.h"

#include <QCoreApplication>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace orv {

namespace {

// `path` as one word of a shell command line that the user may paste: in
// single quotes, so that nothing in a file name ("$(...)", "`", a quote) is
// taken as shell syntax.
QString shell_quoted(const QString& path)
{
    QString quoted = path;
    quoted.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

// Removes `kept` when it holds the very bytes of `file`: the copy over the
// file was done, and only setting the file's time (which `kept` carries)
// or the removal was cut off. True when it is gone; `time_set` then tells
// whether the file got its time only now.
bool remove_if_copy_was_done(const QString& file, const QString& kept, bool& time_set)
{
    const QByteArray kept_name = QFile::encodeName(kept);
    const open_file version(kept, O_RDONLY | O_NOFOLLOW | O_NONBLOCK);
    const open_file original(file, O_RDONLY);
    if (!version.is_open() || !original.is_open() || !same_contents(version.handle(), original.handle()))
        return false;
    // Only the file that was compared: whatever may have taken its name
    // since stays.
    struct stat compared = {};
    struct stat named = {};
    struct stat photo = {};
    if (::fstat(version.handle(), &compared) != 0 || ::fstat(original.handle(), &photo) != 0
        || ::lstat(kept_name.constData(), &named) != 0 || compared.st_dev != named.st_dev
        || compared.st_ino != named.st_ino)
        return false;
    time_set = photo.st_mtim.tv_sec != compared.st_mtim.tv_sec || photo.st_mtim.tv_nsec != compared.st_mtim.tv_nsec;
    if (time_set) {
        const struct timespec times[2] = {photo.st_atim, compared.st_mtim};
        if (::futimens(original.handle(), times) != 0 || ::fsync(original.handle()) != 0)
            return false;
    }
    if (::unlink(kept_name.constData()) != 0)
        return false;
    qCInfo(photo_write_log(), "%s: Removed '%s': '%s' holds the same bytes, so Datewell was ended after it had put "
                           "that new version in place.",
           Q_FUNC_INFO, qUtf8Printable(kept), qUtf8Printable(file));
    return true;
}

// Whether `status` is what a write leaves: a regular file of this user with
// no other name.
bool is_datewells(const struct stat& status)
{
    return S_ISREG(status.st_mode) && status.st_uid == ::geteuid() && status.st_nlink == 1;
}

} // namespace

kept_new_version kept_new_version::beside(const QString& file)
{
    kept_new_version found;
    const QString kept = in_place_write::complete_name(file);
    struct stat status = {};
    // Any other failure of the look-up (a folder that cannot be searched)
    // fails the command on the file itself as well.
    if (::lstat(QFile::encodeName(kept).constData(), &status) != 0)
        return found;
    if (!is_datewells(status)) {
        found.in_the_way = in_place_write::in_the_way(kept, file);
        return found;
    }
    bool time_set = false;
    if (remove_if_copy_was_done(file, kept, time_set)) {
        if (time_set)
            found.note = QCoreApplication::translate("orv::exiftool",
                                                     "Datewell was ended after it had put the new version of \"%1\" "
                                                     "in place and before it set its modification date; that date "
                                                     "was set now, and the kept copy \"%2\" was removed.")
                             .arg(file, kept);
        return found;
    }
    found.refusal =
        QCoreApplication::translate(
            "orv::exiftool",
            "Datewell was ended while it put a new version in place of \"%1\", so \"%1\" may be damaged. Its "
            "complete new version is \"%2\". To use it, copy its contents over the file, which keeps the file's "
            "permissions, owner, other links and extended attributes:\ncp --preserve=timestamps -- %3 %4\n"
            "then delete \"%2\" (delete it as well if \"%1\" is fine) and load \"%1\" again. Do not move \"%2\" "
            "over the file (mv): the file would lose them.")
            .arg(file, kept, shell_quoted(kept), shell_quoted(file));
    return found;
}

} // namespace orv
