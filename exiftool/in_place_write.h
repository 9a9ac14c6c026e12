#pragma once

#include "exiftool/file_identity.h"

#include <QString>

#include <optional>

namespace orv {

// One write of a photo whose last step Datewell takes itself. ExifTool writes
// the photo's new version in full into a file of this write's own beside it
// and answers; only then is the new version copied over the photo, into the
// same inode, while the photo is still the file that ExifTool read. Whatever
// ends the write, the photo holds its old bytes or its complete new version;
// only when the copy over the photo itself is cut off does the complete new
// version stay beside it, under a name the caller is told.
//
// The names tell how far the new version got. ExifTool writes it under
// part_name(), which means "not known to be complete"; only once ExifTool
// has answered that it wrote it, and just before the copy over the photo
// begins, is it renamed to complete_name(), and it goes once the copy is
// done. A file under the complete name that is not this write's own is
// therefore what a Datewell ended during its copy left (see
// kept_new_version.h), and a part is never copied over anything.
class in_place_write
{
public:
    // The name ExifTool writes a new version of `photo` under: beside it,
    // marked as Datewell's and as not complete, ending in no extension that
    // ExifTool knows, and this write's own (a random part).
    //
    // Why each write has a part of its own, and one left by a Datewell that
    // was ended (killed while its ExifTool wrote) is never removed: nothing
    // tells such a part from one that another Datewell's ExifTool is writing
    // at this moment, perhaps on another computer that shares the folder.
    // Were one fixed name cleared before each write, that other Datewell
    // would rename this write's unfinished part, found under its name, as
    // its own complete one and copy it over the photo. A part of a name of
    // its own stands in no later write's way, and only the write that made
    // it ever renames it.
    static QString part_name(const QString& photo);
    // The one name the complete new version of `photo` bears while it is
    // copied over the photo: fixed, so that a version left there is found
    // with a single look-up, however big the folder.
    static QString complete_name(const QString& photo);

    // Why a write of `photo` was not sent or not put in place: `file` stands
    // where its new version was to go.
    static QString in_the_way(const QString& file, const QString& photo);

    // Taken just before the write of `photo` goes to ExifTool, which is to
    // write its new version into `new_version` (none: ExifTool sets the file
    // system's tags in place, and no byte of the file changes) and give it
    // the file modification date `modify_date` (ExifTool's text; empty when
    // the write sets none); `photo_now` is the photo's identity, taken just
    // now. None when a file is at `new_version` already: it is not this
    // write's.
    static std::optional<in_place_write> begin(const QString& photo, const QString& new_version,
                                               const QString& modify_date,
                                               const std::optional<file_identity>& photo_now);

    // After a child that ended before it answered: what it made of the new
    // version is not known to be complete and is removed. The photo was not
    // touched, and the write may be sent again.
    void discard() const;

    struct outcome
    {
        outcome(bool placed = false, const QString& failure = QString(), bool new_version_kept = false)
            : placed(placed)
            , failure(failure)
            , new_version_kept(new_version_kept)
        {
        }

        bool placed = false; // the photo holds the new version
        QString failure;     // why the photo does not, for the caller; empty when it does or nothing was made
        bool new_version_kept = false; // the copy was cut off: the new version stays, named in `failure`
        // The photo as this write left it, taken on its own open file once
        // its dates were set; nothing when it was not placed.
        std::optional<file_identity> identity_after;
    };
    // After ExifTool answered that it wrote the new version: renames it to
    // the complete name (never over a file there: another Datewell's, or one
    // left by a Datewell that was ended), puts it in place of the photo, sets
    // the photo's modification date and removes the new version. The photo is
    // left as it is when it changed since the write was sent, when the
    // complete name is taken, or when the disk lacks room for the new
    // version.
    outcome put_in_place() const;

    const QString& photo() const { return photo_path; }
    const QString& new_version() const { return new_version_path; }

private:
    in_place_write(const QString& photo, const QString& new_version, const QString& modify_date,
                   const std::optional<file_identity>& before);
    // `named` is the new version's name, the complete one once renamed.
    outcome copy_over_photo(int new_version_descriptor, QString& named) const;
    // Gives the photo, its contents in place, the modification date the write
    // asked for (to the nanosecond; ExifTool sets it to the microsecond at
    // best). `new_version_descriptor` is -1 without a new version.
    outcome set_file_system_dates(int new_version_descriptor) const;
    // Why setting the modification date failed; empty when it did not.
    QString set_modification_time(int photo_descriptor, int new_version_descriptor) const;

    QString photo_path;
    QString new_version_path; // where ExifTool writes: a part name
    QString modify_date;
    std::optional<file_identity> before; // the photo as it was when the write was sent
};

} // namespace orv
