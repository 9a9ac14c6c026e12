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
class in_place_write
{
public:
    // A name for a new version of `photo`: beside it, unique and marked as
    // Datewell's, ending in no extension that ExifTool knows.
    static QString new_version_name(const QString& photo);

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
    // After ExifTool answered: puts its new version (if it made one) in place
    // of the photo, sets the photo's modification date and removes the new
    // version. The photo is left as it is when it changed since the write was
    // sent, or when the disk lacks room for the new version.
    outcome put_in_place() const;

    const QString& photo() const { return photo_path; }
    const QString& new_version() const { return new_version_path; }

private:
    in_place_write(const QString& photo, const QString& new_version, const QString& modify_date,
                   const std::optional<file_identity>& before);
    outcome copy_over_photo(int new_version_descriptor) const;
    // Gives the photo, its contents in place, the modification date the write
    // asked for (to the nanosecond; ExifTool sets it to the microsecond at
    // best). `new_version_descriptor` is -1 without a new version.
    outcome set_file_system_dates(int new_version_descriptor) const;
    // Why setting the modification date failed; empty when it did not.
    QString set_modification_time(int photo_descriptor, int new_version_descriptor) const;

    QString photo_path;
    QString new_version_path;
    QString modify_date;
    std::optional<file_identity> before; // the photo as it was when the write was sent
};

} // namespace orv
