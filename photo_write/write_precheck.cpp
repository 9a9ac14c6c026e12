/*
 * Checks in order that the photo exists, is a regular file, is still the file the caller read, and
 * has room on its disk; the first failure is the returned message, and now holds the identity once
 * it was taken.
 */
#include "photo_write/write_precheck.h"

#include "photo_write/write_room.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace orv {

QString why_write_not_sent(const QString& photo, const std::optional<file_identity>& only_if_still,
                           const QString& changed_text, std::optional<file_identity>& now)
{
    now.reset();
    const QFileInfo info(photo);
    // A dangling link does not exist but is a link, so it passes here and is refused below as not
    // a regular file.
    if (!info.exists() && !info.isSymLink())
        return QCoreApplication::translate("orv::exiftool", "\"%1\" no longer exists.").arg(photo);
    if (!info.isFile())
        return QCoreApplication::translate("orv::exiftool", "\"%1\" is not a regular file; only files are written.")
            .arg(photo);
    now = file_identity::of(photo);
    if (only_if_still) {
        // The file may have gone between the look above and the identity taken.
        if (!now)
            return QCoreApplication::translate("orv::exiftool", "\"%1\" no longer exists.").arg(photo);
        if (*now != *only_if_still)
            return !changed_text.isEmpty()
                       ? changed_text
                       : QCoreApplication::translate("orv::exiftool",
                                                     "\"%1\" was changed by another program while it waited to be "
                                                     "written; it was left as it is.")
                             .arg(photo);
    }
    return lack_of_room_to_write(photo);
}

} // namespace orv
