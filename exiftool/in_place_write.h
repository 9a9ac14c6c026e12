#pragma once

#include "exiftool/file_identity.h"

#include <QString>

#include <optional>

namespace orv {

// One write of ExifTool in place. ExifTool writes the photo's new version in
// full into a temporary file beside it, then copies that over the photo and
// deletes it. When the child ends before it answers, what it left decides
// what may happen next: while the photo is untouched, the temporary file is
// only a half-made copy and the write may be sent again; once the photo has
// been touched, the temporary file is the only complete version of it.
class in_place_write
{
public:
    // Taken just before the write of `photo` is sent. None when a temporary
    // file is there already: ExifTool refuses the write then, and the file is
    // not this write's.
    static std::optional<in_place_write> begin(const QString& photo);

    struct settlement
    {
        bool may_retry = true; // the photo is as it was; nothing of the write is left
        QString failure;       // why the write failed, for the caller; empty when it may be retried
    };
    // Cleans up after a child that ended before it answered: removes a
    // half-made temporary file, or puts the complete one back over a photo
    // that was touched. Never deletes the only complete version of a photo.
    settlement settle() const;

    const QString& photo() const { return photo_path; }
    const QString& temporary_file() const { return temporary_path; }

    // ExifTool's temporary file while it writes `photo` in place.
    static QString temporary_file_of(const QString& photo);

private:
    in_place_write(const QString& photo, const std::optional<file_identity>& before);
    bool put_back(QString* error) const;

    QString photo_path;
    QString temporary_path;
    std::optional<file_identity> before; // nothing when there was no file
};

} // namespace orv
