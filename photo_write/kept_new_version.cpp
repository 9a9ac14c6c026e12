#include "photo_write/kept_new_version.h"

#include "photo_write/kept_copies_beside.h"
#include "photo_write/kept_copy_name.h"
#include "photo_write/new_version_fingerprint.h"
#include "photo_write/open_file.h"
#include "photo_write/photo_write_log.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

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

QString system_error(int error = errno)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Whether `status` is what a write leaves: a regular file of this user with
// no other name.
bool is_datewells(const struct stat& status)
{
    return S_ISREG(status.st_mode) && status.st_uid == ::geteuid() && status.st_nlink == 1;
}

bool same_time(const struct timespec& a, const struct timespec& b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// One kept copy beside one file, open: only the file that was looked at is
// judged, and removed, whatever may take its name meanwhile.
class kept_copy
{
public:
    kept_copy(const QString& file, const QString& path)
        : file(file)
        , path(path)
        , name(QFile::encodeName(path))
        , opened(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK)
    {
        struct stat named = {};
        ours = opened.is_open() && ::lstat(name.constData(), &named) == 0 && is_datewells(named)
               && ::fstat(opened.handle(), &status) == 0 && same_file(status, named);
    }

    bool is_datewells_own() const { return ours; }
    const struct stat& looked_at() const { return status; }
    int handle() const { return opened.handle(); }

    // Removes the copy if its name still holds the file that was looked at;
    // 0, or the system's error.
    int remove() const
    {
        struct stat named = {};
        if (::lstat(name.constData(), &named) != 0)
            return errno;
        if (!same_file(named, status))
            return EEXIST;
        return ::unlink(name.constData()) == 0 ? 0 : errno;
    }

    const QString file;
    const QString path;

private:
    const QByteArray name;
    const open_file opened;
    struct stat status = {};
    bool ours = false;
};

QString not_removed_text(const kept_copy& copy, int error)
{
    return kept_new_version::not_removed(copy.path, copy.file, system_error(error));
}

// The copy holds the very bytes of the file: the copy over the file was done,
// and only setting the file's time (which the copy carries) or the removal
// was cut off. The file gets its time, then the copy goes.
QString settle_copy_that_was_done(const kept_copy& copy, int original)
{
    struct stat photo = {};
    if (::fstat(original, &photo) != 0)
        return {};
    const struct stat& compared = copy.looked_at();
    const bool time_set = !same_time(photo.st_mtim, compared.st_mtim);
    if (time_set) {
        const struct timespec times[2] = {photo.st_atim, compared.st_mtim};
        if (::futimens(original, times) != 0 || ::fsync(original) != 0) {
            const int error = errno;
            qCWarning(photo_write_log(), "%s: Could not give '%s' the modification time of '%s': %s", Q_FUNC_INFO,
                      qUtf8Printable(copy.file), qUtf8Printable(copy.path), std::strerror(error));
            return not_removed_text(copy, error);
        }
    }
    if (const int error = copy.remove())
        return not_removed_text(copy, error);
    qCInfo(photo_write_log(), "%s: Removed '%s': '%s' holds the same bytes, so Datewell was ended after it had put "
                              "that new version in place.",
           Q_FUNC_INFO, qUtf8Printable(copy.path), qUtf8Printable(copy.file));
    if (!time_set)
        return {};
    return QCoreApplication::translate("orv::exiftool",
                                       "Datewell was ended after it had put the new version of \"%1\" in place and "
                                       "before it set its modification date; that date was set now, and the kept "
                                       "copy \"%2\" was removed.")
        .arg(copy.file, copy.path);
}

// The file holds the complete new version whose fingerprint the copy's name
// bears, and the copy does not: a power cut left the copy's name on the disk
// but not what it held. It has done its part.
QString settle_broken_copy_of_a_whole_file(const kept_copy& copy)
{
    if (const int error = copy.remove())
        return not_removed_text(copy, error);
    qCWarning(photo_write_log(), "%s: Removed '%s', which does not hold the new version of '%s' whole; the file does.",
              Q_FUNC_INFO, qUtf8Printable(copy.path), qUtf8Printable(copy.file));
    return QCoreApplication::translate("orv::exiftool",
                                       "\"%1\", Datewell's copy of the new version of \"%2\", no longer held that "
                                       "version whole (a power cut, for example, can leave such a file). \"%2\" "
                                       "itself holds the complete new version, so the copy was removed.")
        .arg(copy.path, copy.file);
}

QString offered_text(const kept_copy& copy)
{
    return QCoreApplication::translate(
               "orv::exiftool",
               "Datewell was ended while it put a new version in place of \"%1\", so \"%1\" may be damaged. Its "
               "complete new version is \"%2\". To use it, copy its contents over the file, which keeps the file's "
               "permissions, owner, other links and extended attributes:\ncp --preserve=timestamps -- %3 %4\n"
               "then delete \"%2\" (delete it as well if \"%1\" is fine) and load \"%1\" again. Do not move \"%2\" "
               "over the file (mv): the file would lose them.")
        .arg(copy.file, copy.path, shell_quoted(copy.path), shell_quoted(copy.file));
}

QString not_offered_text(const kept_copy& copy)
{
    return QCoreApplication::translate(
               "orv::exiftool",
               "Datewell was ended while it put a new version in place of \"%1\", so \"%1\" may be damaged. \"%2\" "
               "was to be its complete new version, but Datewell cannot prove that it holds that version whole (a "
               "power cut, for example, can leave such a file damaged), so it is not offered to put the file right. "
               "Check \"%1\" and restore it from a backup if it is damaged; then delete \"%2\" and load \"%1\" "
               "again.")
        .arg(copy.file, copy.path);
}

} // namespace

QString kept_new_version::not_removed(const QString& copy, const QString& file, const QString& why)
{
    return QCoreApplication::translate("orv::exiftool",
                                       "Datewell could not remove \"%1\", its copy of the new version of \"%2\" "
                                       "(%3). The file holds that new version, so the copy may be deleted.")
        .arg(copy, file, why);
}

bool kept_new_version::proves_whole(const QString& kept)
{
    const std::optional<kept_copy_name::parts> parts = kept_copy_name::parse(QFileInfo(kept).fileName());
    if (!parts || parts->fingerprint.isEmpty())
        return false;
    const open_file opened(kept, O_RDONLY | O_NOFOLLOW | O_NONBLOCK);
    struct stat status = {};
    return opened.is_open() && ::fstat(opened.handle(), &status) == 0 && S_ISREG(status.st_mode)
           && new_version_fingerprint::of_file(opened.handle()) == parts->fingerprint;
}

kept_new_version kept_new_version::beside(const QString& file)
{
    kept_new_version found;
    const QStringList paths = kept_copies_beside(file);
    if (paths.isEmpty())
        return found;
    const open_file original(file, O_RDONLY | O_NONBLOCK);
    // The file's own fingerprint, taken once it is asked for.
    std::optional<std::optional<QByteArray>> file_fingerprint;
    const auto fingerprint_of_file = [&]() -> std::optional<QByteArray> {
        if (!file_fingerprint)
            file_fingerprint = original.is_open() ? new_version_fingerprint::of_file(original.handle())
                                                  : std::optional<QByteArray>();
        return *file_fingerprint;
    };
    QStringList refusals;
    for (const QString& path : paths) {
        const kept_copy copy(file, path);
        if (!copy.is_datewells_own())
            continue;
        const QByteArray fingerprint = kept_copy_name::parse(QFileInfo(path).fileName())->fingerprint;
        QString note;
        if (original.is_open() && same_contents(copy.handle(), original.handle()))
            note = settle_copy_that_was_done(copy, original.handle());
        else if (!fingerprint.isEmpty() && fingerprint_of_file() == fingerprint)
            note = settle_broken_copy_of_a_whole_file(copy);
        else if (!fingerprint.isEmpty() && new_version_fingerprint::of_file(copy.handle()) == fingerprint)
            refusals << offered_text(copy);
        else
            refusals << not_offered_text(copy);
        if (!note.isEmpty())
            found.notes << note;
    }
    found.refusal = refusals.join(QLatin1Char('\n'));
    return found;
}

} // namespace orv
