#include "exiftool/in_place_write.h"

#include "exiftool/copy_into_place.h"
#include "exiftool/exif_file_time.h"
#include "exiftool/exiftool_log.h"
#include "exiftool/open_file.h"
#include "exiftool/move_without_replacing.h"
#include "exiftool/write_phase.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace orv {

namespace {

bool exists_or_dangles(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

void remove_if_there(const QString& path)
{
    if (exists_or_dangles(path) && !QFile::remove(path))
        qCWarning(exiftool_log(), "%s: Could not remove '%s'.", Q_FUNC_INFO, qUtf8Printable(path));
}

QString system_error()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}


} // namespace

QString in_place_write::part_name(const QString& photo)
{
    const quint64 token = QRandomGenerator::system()->generate64();
    return photo + QStringLiteral(".datewell-part-%1").arg(token, 16, 16, QLatin1Char('0'));
}

QString in_place_write::complete_name(const QString& photo)
{
    return photo + QStringLiteral(".datewell-new");
}

QString in_place_write::in_the_way(const QString& file, const QString& photo)
{
    return QCoreApplication::translate("orv::exiftool",
                                       "\"%1\" is in the way of the new version of \"%2\"; the file was left as it "
                                       "is.")
        .arg(file, photo);
}

in_place_write::in_place_write(const QString& photo, const QString& new_version, const QString& modify_date,
                               const std::optional<file_identity>& before)
    : photo_path(photo)
    , new_version_path(new_version)
    , modify_date(modify_date)
    , before(before)
{
}

std::optional<in_place_write> in_place_write::begin(const QString& photo, const QString& new_version,
                                                    const QString& modify_date,
                                                    const std::optional<file_identity>& photo_now)
{
    if (!new_version.isEmpty() && exists_or_dangles(new_version))
        return std::nullopt;
    return in_place_write(photo, new_version, modify_date, photo_now);
}

void in_place_write::discard() const
{
    if (!new_version_path.isEmpty())
        remove_if_there(new_version_path);
}

in_place_write::outcome in_place_write::put_in_place() const
{
    if (new_version_path.isEmpty())
        return set_file_system_dates(-1);
    const open_file made(new_version_path, O_RDONLY | O_NOFOLLOW);
    if (!made.is_open()) {
        // ExifTool made no new version (it says why in its answer).
        discard();
        return {};
    }
    QString named = new_version_path;
    outcome result = copy_over_photo(made.handle(), named);
    // Once the photo is closed: some file systems (exFAT through FUSE) give a
    // file that was written the time it is closed.
    if (result.placed)
        result = set_file_system_dates(made.handle());
    if (result.placed)
        write_phase::reached(write_phase::removing_copy);
    if (!result.new_version_kept)
        remove_if_there(named);
    return result;
}

in_place_write::outcome in_place_write::copy_over_photo(int new_version_descriptor, QString& named) const
{
    const open_file photo(photo_path, O_RDWR);
    if (!photo.is_open())
        return {false, QCoreApplication::translate("orv::exiftool", "\"%1\" could not be opened to put its new "
                                                                    "version in place (%2); it was left as it is.")
                           .arg(photo_path, system_error())};
    // Checked on the file that is open, so that nothing can be moved in
    // between.
    if (!before || file_identity::of_descriptor(photo.handle()) != before)
        return {false, QCoreApplication::translate("orv::exiftool",
                                                   "\"%1\" was changed by another program while ExifTool wrote its "
                                                   "new version; it was left as it is.")
                           .arg(photo_path)};

    // From here on the new version is known to be complete: a Datewell ended
    // during the copy leaves it under the name that says so.
    const QString complete = complete_name(photo_path);
    const int renamed = move_without_replacing(new_version_path, complete);
    if (renamed == EEXIST)
        return {false, in_the_way(complete, photo_path)};
    if (renamed == 0) {
        named = complete;
        write_phase::reached(write_phase::copying_into_place);
    }
    const copy_into_place_result copy =
        renamed == 0 ? copy_into_place(new_version_descriptor, photo.handle())
                     : copy_into_place_result{copy_into_place_result::untouched,
                                              QString::fromLocal8Bit(std::strerror(renamed))};
    if (copy.state == copy_into_place_result::untouched)
        return {false, QCoreApplication::translate("orv::exiftool", "The new version of \"%1\" could not be put in "
                                                                    "place (%2); the file was left as it is.")
                           .arg(photo_path, copy.error)};
    if (copy.state == copy_into_place_result::cut_off)
        return {false,
                QCoreApplication::translate("orv::exiftool",
                                            "Putting the new version of \"%1\" in place failed half-way (%2). The "
                                            "file may be damaged; its complete new version is kept in \"%3\".")
                    .arg(photo_path, copy.error, named),
                true};
    return {true, {}};
}

in_place_write::outcome in_place_write::set_file_system_dates(int new_version_descriptor) const
{
    write_phase::reached(write_phase::setting_dates);
    const open_file photo(photo_path, O_RDONLY);
    // Without a date of the write's own the photo keeps the time of the copy,
    // as after any write.
    const QString times = !photo.is_open()     ? system_error()
                          : modify_date.isEmpty() ? QString()
                                                  : set_modification_time(photo.handle(), new_version_descriptor);
    if (!times.isEmpty())
        return {false, QCoreApplication::translate("orv::exiftool",
                                                   "The modification date of \"%1\" could not be set (%2).")
                           .arg(photo_path, times)};
    // Taken on the open file: another program that touches the path from now
    // on changes what the undo finds, not what it expects.
    outcome placed(true);
    placed.identity_after = file_identity::of_descriptor(photo.handle());
    return placed;
}

QString in_place_write::set_modification_time(int photo_descriptor, int new_version_descriptor) const
{
    struct stat photo_status = {};
    if (::fstat(photo_descriptor, &photo_status) != 0)
        return system_error();
    std::optional<struct timespec> modified = file_time_from_exif(modify_date);
    if (!modified) {
        // ExifTool read a text this parser does not know and gave the new
        // version (or the photo itself) its date.
        struct stat status = photo_status;
        if (new_version_descriptor >= 0 && ::fstat(new_version_descriptor, &status) != 0)
            return system_error();
        modified = status.st_mtim;
    }
    // The access time as it is, given rather than omitted: with an omitted
    // one, exfat-fuse sets the present time instead.
    const struct timespec times[2] = {photo_status.st_atim, *modified};
    return ::futimens(photo_descriptor, times) == 0 ? QString() : system_error();
}

} // namespace orv
