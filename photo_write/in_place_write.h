#pragma once

#include "photo_write/file_identity.h"
#include "photo_write/new_version_bytes.h"
#include "photo_write/open_file.h"
#include "photo_write/private_folder.h"

#include <QString>

#include <memory>
#include <optional>

#include <sys/stat.h>
#include <time.h>

namespace orv {

// One write of a photo whose last step Datewell takes itself. ExifTool writes
// the photo's new version in full into a private folder of this write's own
// beside it (private_folder) and answers; only then is the new version copied
// over the photo, into the same inode, while the photo is still the file that
// ExifTool read. Whatever ends the write, the photo holds its old bytes or its
// complete new version; only when the copy over the photo itself is cut off
// (or another program writes the photo meanwhile, or a step after the copy
// fails) does the complete new version stay beside it, under a name the
// caller is told.
//
// The names tell how far the new version got. ExifTool writes it in the
// private folder, which only this user may enter, and which a Datewell that
// is ended leaves with its lock free (removed at the next load). Once ExifTool
// has answered, the new version is made private to this user (mode 0600),
// given its new modification time, flushed to the disk and fingerprinted;
// only then, just before the copy over the photo begins, is it renamed to a
// kept copy's name beside the photo that bears its fingerprint
// (kept_copy_name) and that rename flushed, so that after a power cut, too, a
// file under such a name is the complete new version, or one that the
// fingerprint shows to be damaged. It goes once the photo's new bytes and
// time are on the disk. A file under such a name that is not this write's
// own is therefore what a Datewell ended during its copy left (see
// kept_new_version.h).
class in_place_write
{
public:
    // Why a write of `photo` was not sent or not put in place: `file` stands
    // where its new version was to go.
    static QString in_the_way(const QString& file, const QString& photo);

    // Taken just before the write of `photo` goes to ExifTool, which is to
    // write a new version of it (`makes_new_version`; without, ExifTool sets
    // the file system's tags in place, and no byte of the file changes) and
    // give it the file modification date `modify_date` (ExifTool's text;
    // empty when the write sets none); `photo_now` is the photo's identity,
    // taken just now. Makes the private folder of the new version, which
    // lasts as long as this write (and its copies). None when the write may
    // not be sent; `why` then receives the reason (the photo's name is too
    // long for a kept copy's name, its folder cannot be written, something
    // is in the way).
    static std::optional<in_place_write> begin(const QString& photo, bool makes_new_version,
                                               const QString& modify_date,
                                               const std::optional<file_identity>& photo_now, QString& why);

    // Where ExifTool is to write the new version: the photo's own name (so
    // its extension tells ExifTool the format; a "%" made "_") in the private
    // folder, reached through Datewell's open descriptor of it, so that no
    // folder renamed or put in its place meanwhile can take the write. Empty
    // for a write without a new version.
    QString new_version_for_exiftool() const;

    // After a child that ended before it answered: what it made of the new
    // version is not known to be complete and is removed with its private
    // folder (once no copy of this write holds it any more). The photo was
    // not touched, and the write may be sent again, with a folder of its own.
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
        // The complete new version stays beside the photo, named in
        // `failure`, or in `warning` for a photo that holds it.
        bool new_version_kept = false;
        // What the caller is told of a photo that holds its new version all
        // the same (its modification date could not be set, the disk
        // answered its flush with an error, the kept copy could not be
        // removed); empty when nothing.
        QString warning;
        // The photo as this write left it, taken on its own open file once
        // its dates were set; nothing when it was not placed.
        std::optional<file_identity> identity_after;
    };
    // After ExifTool answered that it wrote the new version: renames it to a
    // kept copy's name (never over a file there: another Datewell's, one left
    // by a Datewell that was ended, or anything else, which only makes it
    // take another name), puts it in place of the photo, sets the photo's
    // modification date on the very file whose identity was checked, checks
    // that the photo holds what was copied and removes the new version. A
    // photo whose bytes became the new version counts as placed, whatever
    // fails after; the kept copy then stays where a step after the copy
    // failed. The photo is left as it is, its modification date included,
    // when it changed since the write was sent, when the new version is
    // gone, when no kept copy's name is free, or when the disk lacks room for
    // the new version.
    outcome put_in_place() const;

    const QString& photo() const { return photo_path; }

private:
    in_place_write(const QString& photo, const QString& new_version, const QString& modify_date,
                   const std::optional<file_identity>& before, std::shared_ptr<private_folder> folder);
    // The new version's name in the private folder.
    QString name_in_folder() const;
    // Puts the new version in place; `named` is its name, its kept copy's
    // once renamed, and `kept` what that name held just after.
    outcome place_new_version(QString& named, struct stat& kept) const;
    // For a write that sets only the file system's tags, which ExifTool set
    // in place: gives the photo its modification date to the nanosecond.
    outcome set_time_to_the_nanosecond() const;
    // Makes the new version, open as `made`, this user's alone, gives it
    // `time` (when given), flushes it, takes its `bytes` and their fingerprint
    // into `fingerprint`; the system's words when that failed.
    QString prepare_new_version(int made, const std::optional<struct timespec>& time, new_version_bytes& bytes,
                                QByteArray& fingerprint) const;
    // Copies the new version's `bytes`, with `fingerprint`, over the photo. `named` is the new version's name, its kept copy's once renamed,
    // and `kept` what that name held just after; `photo_again` receives a
    // read-only descriptor of the photo whose identity was checked, open
    // before the copy and still open after the descriptor it was written
    // through is closed.
    outcome copy_over_photo(const new_version_bytes& bytes, const QByteArray& fingerprint, QString& named,
                            struct stat& kept, std::optional<open_file>& photo_again) const;
    // Gives the photo, open as `photo`, the modification `time` (when
    // given), flushes it and checks that it holds the new version's `bytes`.
    outcome finish_photo(int photo, const new_version_bytes& bytes, const std::optional<struct timespec>& time,
                         const QString& named) const;
    // The modification time the photo is to get: the one the write asked for
    // (to the nanosecond; ExifTool sets it to the microsecond at best), else
    // the one of `descriptor` (the new version, or the photo itself).
    std::optional<struct timespec> modification_time(int descriptor) const;

    QString photo_path;
    QString new_version_path; // where ExifTool writes, by the private folder's name, for messages
    QString modify_date;
    std::optional<file_identity> before; // the photo as it was when the write was sent
    // Where ExifTool writes, locked while this write lasts; removed when the
    // last copy of this write lets go of it.
    mutable std::shared_ptr<private_folder> folder;
};

} // namespace orv
