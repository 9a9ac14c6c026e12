#pragma once

#include <QString>

#include <optional>

namespace orv {

// What identifies the contents of a file without reading them: a write of
// any byte changes its size or its modification and status-change times.
struct file_identity
{
    bool exists = false;
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modified_ns = 0;
    qint64 changed_ns = 0;

    // The identity of the file `path` names, following symbolic links.
    static file_identity of(const QString& path);
    bool operator==(const file_identity& other) const;
    bool operator!=(const file_identity& other) const { return !(*this == other); }
};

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
    in_place_write(const QString& photo, const file_identity& before);
    bool put_back(QString* error) const;

    QString photo_path;
    QString temporary_path;
    file_identity before;
};

} // namespace orv
