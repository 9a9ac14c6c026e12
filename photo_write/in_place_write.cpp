#include "photo_write/in_place_write.h"

#include "photo_write/copy_into_place.h"
#include "photo_write/exif_file_time.h"
#include "photo_write/kept_copy_name.h"
#include "photo_write/kept_new_version.h"
#include "photo_write/new_version_bytes.h"
#include "photo_write/photo_write_log.h"
#include "photo_write/move_without_replacing.h"
#include "photo_write/open_file.h"
#include "photo_write/write_phase.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace orv {

namespace {

// How often another name is tried for a kept copy whose name is taken.
constexpr int kept_name_attempts = 4;

QString system_error(int error = errno)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// A file system that cannot flush a file or folder (or keeps no modes) has
// done what it can.
bool not_supported(int error)
{
    return error == EINVAL || error == ENOTSUP || error == EOPNOTSUPP || error == ENOSYS;
}

// Flushes the open file `descriptor` with its times; 0 or the error.
int flush(int descriptor)
{
    return ::fsync(descriptor) == 0 || not_supported(errno) ? 0 : errno;
}

// Removes `name` from the open folder `folder` when it still names the file
// `made` found there (the new version, under its kept copy's name): another
// file that took the name meanwhile stays. 0 when it is gone, else the
// system's error.
int remove_new_version(int folder, const QString& name, const struct stat& made)
{
    const QByteArray encoded = QFile::encodeName(name);
    struct stat named = {};
    int error = 0;
    if (::fstatat(folder, encoded.constData(), &named, AT_SYMLINK_NOFOLLOW) != 0)
        error = errno == ENOENT ? 0 : errno;
    else if (!same_file(named, made))
        error = EEXIST;
    else if (::unlinkat(folder, encoded.constData(), 0) != 0 && errno != ENOENT)
        error = errno;
    if (error)
        qCWarning(photo_write_log(), "%s: Could not remove '%s': %s", Q_FUNC_INFO, qUtf8Printable(name),
                  std::strerror(error));
    return error;
}

// Opens into `again`, read-only, the very file open as `descriptor`: through
// /proc, which opens the open file itself and not what its path names now;
// without /proc, through `path`, when that still names the same file.
bool open_again_read_only(int descriptor, const QString& path, std::optional<open_file>& again)
{
    struct stat original = {};
    if (::fstat(descriptor, &original) != 0)
        return false;
    again.emplace(QStringLiteral("/proc/self/fd/%1").arg(descriptor), O_RDONLY);
    if (!again->is_open() && errno == ENOENT)
        again.emplace(path, O_RDONLY);
    struct stat opened = {};
    if (again->is_open() && ::fstat(again->handle(), &opened) == 0 && same_file(opened, original))
        return true;
    if (again->is_open())
        errno = EBUSY;
    again.reset();
    return false;
}

// Gives the photo open as `photo` back the access and modification dates of
// `was`.
void give_back_dates(int photo, const struct stat& was, const QString& path)
{
    const struct timespec times[2] = {was.st_atim, was.st_mtim};
    if (::futimens(photo, times) != 0)
        qCWarning(photo_write_log(), "%s: Could not give '%s' its modification date back: %s", Q_FUNC_INFO,
                  qUtf8Printable(path), std::strerror(errno));
}

void add_warning(in_place_write::outcome& result, const QString& warning)
{
    result.warning = result.warning.isEmpty() ? warning : result.warning + QLatin1Char(' ') + warning;
}

QString cut_off_text(const QString& photo, const QString& why, const QString& kept)
{
    return QCoreApplication::translate("orv::exiftool",
                                       "Putting the new version of \"%1\" in place failed half-way (%2). The "
                                       "file may be damaged; its complete new version is kept in \"%3\".")
        .arg(photo, why, kept);
}

QString untouched_text(const QString& photo, const QString& why)
{
    return QCoreApplication::translate("orv::exiftool", "The new version of \"%1\" could not be put in "
                                                        "place (%2); the file was left as it is.")
        .arg(photo, why);
}

} // namespace

QString in_place_write::in_the_way(const QString& file, const QString& photo)
{
    return QCoreApplication::translate("orv::exiftool",
                                       "\"%1\" is in the way of the new version of \"%2\"; the file was left as it "
                                       "is.")
        .arg(file, photo);
}

in_place_write::in_place_write(const QString& photo, const QString& new_version, const QString& modify_date,
                               const std::optional<file_identity>& before, std::shared_ptr<private_folder> folder)
    : photo_path(photo)
    , new_version_path(new_version)
    , modify_date(modify_date)
    , before(before)
    , folder(std::move(folder))
{
}

std::optional<in_place_write> in_place_write::begin(const QString& photo, bool makes_new_version,
                                                    const QString& modify_date,
                                                    const std::optional<file_identity>& photo_now, QString& why)
{
    if (!makes_new_version)
        return in_place_write(photo, QString(), modify_date, photo_now, nullptr);
    const qint64 name_bytes = QFile::encodeName(QFileInfo(photo).fileName()).size();
    const qint64 longest_kept_bytes = QFile::encodeName(QFileInfo(kept_copy_name::longest(photo)).fileName()).size();
    const qint64 most_bytes = NAME_MAX - (longest_kept_bytes - name_bytes);
    if (name_bytes > most_bytes) {
        why = QCoreApplication::translate("orv::exiftool",
                                          "\"%1\" was not written: its name is too long. Datewell keeps the new "
                                          "version of a file beside it under the file's name followed by \"%2\", "
                                          "so a file's name may have at most %3 bytes; this one has %4.")
                  .arg(photo, kept_copy_name::longest_suffix_shown())
                  .arg(most_bytes)
                  .arg(name_bytes);
        return std::nullopt;
    }
    std::shared_ptr<private_folder> folder = private_folder::make(photo, why);
    if (!folder)
        return std::nullopt;
    in_place_write write(photo, QString(), modify_date, photo_now, std::move(folder));
    write.new_version_path = write.folder->path() + QLatin1Char('/') + write.name_in_folder();
    return write;
}

QString in_place_write::new_version_for_exiftool() const
{
    return folder ? folder->path_for_child(name_in_folder()) : QString();
}

QString in_place_write::name_in_folder() const
{
    // ExifTool reads "%c", "%f" and the like in the name of a file it is to
    // write as a pattern, even in a name ExifTool itself derived from the
    // photo's; there is no way to write a "%" as it stands.
    return QFileInfo(photo_path).fileName().replace(QLatin1Char('%'), QLatin1Char('_'));
}

void in_place_write::discard() const
{
    folder.reset();
}

std::optional<struct timespec> in_place_write::modification_time(int descriptor) const
{
    if (std::optional<struct timespec> asked = file_time_from_exif(modify_date))
        return asked;
    // ExifTool read a text this parser does not know and gave the new
    // version (or the photo itself) its date.
    struct stat status = {};
    if (::fstat(descriptor, &status) != 0)
        return std::nullopt;
    return status.st_mtim;
}

in_place_write::outcome in_place_write::put_in_place() const
{
    if (new_version_path.isEmpty())
        return set_time_to_the_nanosecond();
    QString named = new_version_path;
    struct stat kept = {};
    outcome result = place_new_version(named, kept);
    // Once the new version is closed: a FUSE file system hides a file
    // removed while open under another name instead.
    if (result.placed && !result.new_version_kept) {
        write_phase::reached(write_phase::removing_copy);
        const QString kept_name = QFileInfo(named).fileName();
        if (const int error = remove_new_version(folder->parent_descriptor(), kept_name, kept)) {
            // The photo holds the new version all the same: the copy is
            // named, so that the user may delete it.
            result.new_version_kept = true;
            add_warning(result, kept_new_version::not_removed(named, photo_path, system_error(error)));
        }
    } else if (!result.placed && !result.new_version_kept && named != new_version_path) {
        const QString kept_name = QFileInfo(named).fileName();
        if (const int error = remove_new_version(folder->parent_descriptor(), kept_name, kept))
            result.failure += QLatin1Char(' ')
                              + QCoreApplication::translate("orv::exiftool",
                                                            "Its new version \"%1\", which it does not hold, could "
                                                            "not be removed (%2) and may be deleted.")
                                    .arg(named, system_error(error));
    }
    discard();
    return result;
}

in_place_write::outcome in_place_write::place_new_version(QString& named, struct stat& kept) const
{
    // ExifTool answered that it wrote the new version: one that is gone
    // (removed by another program) or is no file leaves the photo as it is.
    const open_file made(folder->descriptor(), QFile::encodeName(name_in_folder()), O_RDONLY | O_NOFOLLOW | O_NONBLOCK);
    struct stat made_status = {};
    if (!made.is_open() || ::fstat(made.handle(), &made_status) != 0 || !S_ISREG(made_status.st_mode))
        return {false, QCoreApplication::translate("orv::exiftool",
                                                   "The new version of \"%1\" that ExifTool wrote is gone (%2); the "
                                                   "file was left as it is.")
                           .arg(photo_path, made.is_open() ? system_error(ENOENT) : system_error())};
    // Without a date of the write's own the photo keeps the time of the
    // copy, as after any write.
    const std::optional<struct timespec> time =
        modify_date.isEmpty() ? std::nullopt : modification_time(made.handle());
    new_version_bytes bytes(made.handle());
    QByteArray fingerprint;
    const QString not_prepared = prepare_new_version(made.handle(), time, bytes, fingerprint);
    if (!not_prepared.isEmpty())
        return {false, untouched_text(photo_path, not_prepared)};
    std::optional<open_file> photo_again;
    const outcome copied = copy_over_photo(bytes, fingerprint, named, kept, photo_again);
    // The descriptor the photo was written through is closed by now: some
    // file systems (exFAT through FUSE) give a file that was written the
    // time it is closed.
    return copied.placed ? finish_photo(photo_again->handle(), bytes, time, named) : copied;
}

in_place_write::outcome in_place_write::set_time_to_the_nanosecond() const
{
    const open_file photo(photo_path, O_RDONLY);
    struct stat status = {};
    bool set = photo.is_open();
    const std::optional<struct timespec> time =
        set && !modify_date.isEmpty() ? modification_time(photo.handle()) : std::nullopt;
    if (time) {
        set = ::fstat(photo.handle(), &status) == 0;
        const struct timespec times[2] = {status.st_atim, *time};
        set = set && ::futimens(photo.handle(), times) == 0;
    }
    if (!set)
        return {false, QCoreApplication::translate("orv::exiftool",
                                                   "The modification date of \"%1\" could not be set (%2).")
                           .arg(photo_path, system_error())};
    outcome placed(true);
    placed.identity_after = file_identity::of_descriptor(photo.handle());
    return placed;
}

QString in_place_write::prepare_new_version(int made, const std::optional<struct timespec>& time,
                                            new_version_bytes& bytes, QByteArray& fingerprint) const
{
    // Whatever mode ExifTool gave it: its private folder goes before it is
    // seen beside the photo. A file system without modes (FAT) keeps none.
    if (::fchmod(made, S_IRUSR | S_IWUSR) != 0 && !not_supported(errno) && errno != EPERM)
        return system_error();
    // It carries the time the photo is to get, so that a Datewell ended
    // before it set that time leaves it to the next load (see
    // kept_new_version.h). The access time as it is, given rather than
    // omitted: with an omitted one, exfat-fuse sets the present time instead.
    struct stat status = {};
    if (::fstat(made, &status) != 0)
        return system_error();
    const struct timespec times[2] = {status.st_atim, time.value_or(status.st_mtim)};
    if (time && ::futimens(made, times) != 0)
        return system_error();
    // On the disk, with its time, before it is given a kept copy's name.
    if (const int error = flush(made))
        return system_error(error);
    // What proves it whole later, in its kept copy's name.
    const std::optional<QByteArray> taken = bytes.take() ? bytes.fingerprint() : std::nullopt;
    if (!taken)
        return system_error();
    fingerprint = *taken;
    return {};
}

in_place_write::outcome in_place_write::copy_over_photo(const new_version_bytes& bytes, const QByteArray& fingerprint,
                                                        QString& named,
                                                        struct stat& kept_status,
                                                        std::optional<open_file>& photo_again) const
{
    struct stat dates_before = {};
    copy_into_place_result copy;
    {
        const open_file photo(photo_path, O_RDWR);
        if (!photo.is_open())
            return {false, QCoreApplication::translate("orv::exiftool",
                                                       "\"%1\" could not be opened to put its new version in place "
                                                       "(%2); it was left as it is.")
                               .arg(photo_path, system_error())};
        // Checked on the file that is open, so that nothing can be moved in
        // between; every later step works on this very file.
        if (!before || file_identity::of_descriptor(photo.handle()) != before)
            return {false, QCoreApplication::translate("orv::exiftool",
                                                       "\"%1\" was changed by another program while ExifTool wrote "
                                                       "its new version; it was left as it is.")
                               .arg(photo_path)};
        if (!open_again_read_only(photo.handle(), photo_path, photo_again)
            || ::fstat(photo.handle(), &dates_before) != 0)
            return {false, untouched_text(photo_path, system_error())};

        // From here on the new version is known to be complete: a Datewell
        // ended during the copy leaves it under a name that says so and
        // bears its fingerprint, and the name is on the disk before the
        // first byte of the photo is overwritten. A name that is taken, by
        // whatever, is left to what holds it.
        QString kept = kept_copy_name::of(photo_path, fingerprint);
        const auto move_to = [&](const QString& path) {
            return move_without_replacing_at(folder->descriptor(), QFile::encodeName(name_in_folder()),
                                             folder->parent_descriptor(),
                                             QFile::encodeName(QFileInfo(path).fileName()));
        };
        int renamed = move_to(kept);
        for (int attempt = 1; renamed == EEXIST && attempt < kept_name_attempts; ++attempt) {
            kept = kept_copy_name::alternative(photo_path, fingerprint);
            renamed = move_to(kept);
        }
        if (renamed == EEXIST)
            return {false, in_the_way(kept, photo_path)};
        if (renamed != 0)
            return {false, untouched_text(photo_path, system_error(renamed))};
        named = kept;
        write_phase::kept_as(kept);
        // What the name holds now: a FUSE file system may give the file
        // another inode number under a name made by a link.
        ::fstatat(folder->parent_descriptor(), QFile::encodeName(QFileInfo(kept).fileName()).constData(),
                  &kept_status, AT_SYMLINK_NOFOLLOW);
        if (const int error = flush(folder->parent_descriptor()))
            return {false, untouched_text(photo_path, system_error(error))};

        write_phase::reached(write_phase::copying_into_place);
        copy = copy_into_place(bytes, photo.handle());
    }
    if (copy.state == copy_into_place_result::untouched) {
        // Not a byte changed, but reserving the room and cutting the photo
        // back to its size set its modification date.
        give_back_dates(photo_again->handle(), dates_before, photo_path);
        return {false, untouched_text(photo_path, copy.error)};
    }
    if (copy.state == copy_into_place_result::cut_off)
        return {false, cut_off_text(photo_path, copy.error, named), true};
    return {true, {}};
}

in_place_write::outcome in_place_write::finish_photo(int photo, const new_version_bytes& bytes,
                                                     const std::optional<struct timespec>& time,
                                                     const QString& named) const
{
    write_phase::reached(write_phase::setting_dates);
    outcome placed(true);
    struct stat status = {};
    const bool looked = ::fstat(photo, &status) == 0;
    const struct timespec times[2] = {status.st_atim, time.value_or(status.st_mtim)};
    if (time && (!looked || ::futimens(photo, times) != 0))
        // The photo holds its new tags all the same (the file of another
        // user, for example, whose time only its owner may set).
        add_warning(placed, QCoreApplication::translate("orv::exiftool",
                                                        "The new dates were written into \"%1\", but its "
                                                        "modification date could not be set (%2).")
                                .arg(photo_path, system_error()));
    // The new bytes and time on the disk before the new version goes.
    const int not_flushed = flush(photo);
    // Another program that wrote the photo while it was copied (appended to
    // it, cut it short) has left neither version in it.
    if (!bytes.held_by(photo))
        return {false,
                QCoreApplication::translate("orv::exiftool",
                                            "\"%1\" was changed by another program while Datewell put its new "
                                            "version in place. The file may be damaged; its complete new version is "
                                            "kept in \"%2\".")
                    .arg(photo_path, named),
                true};
    // The photo holds its new version: it counts as written, with its undo.
    // Whether the disk holds it is not known, so the copy, which is on the
    // disk, stays.
    if (not_flushed) {
        placed.new_version_kept = true;
        add_warning(placed, QCoreApplication::translate("orv::exiftool",
                                                        "The new dates were written into \"%1\", but the disk "
                                                        "answered with an error when Datewell made sure it holds "
                                                        "them (%2). Its complete new version is kept in \"%3\": "
                                                        "should the file turn out damaged, copy that over it.")
                                .arg(photo_path, system_error(not_flushed), named));
    }
    // Taken on the open file: another program that touches the path from now
    // on changes what the undo finds, not what it expects.
    placed.identity_after = file_identity::of_descriptor(photo);
    return placed;
}

} // namespace orv
