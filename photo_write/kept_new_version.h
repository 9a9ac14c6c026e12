#pragma once

#include <QString>
#include <QStringList>

namespace orv {

// What lies beside a file under the names of a kept copy of its new version
// (kept_copy_name), looked at just before a command on the file is sent.
// Only a regular file of this user with one name counts as Datewell's own;
// anything else under such a name (a link, a folder, another user's file)
// is never followed, offered or removed, and stands in no one's way. Touches
// the file's disk, so it runs on the worker thread.
struct kept_new_version
{
    // Why `file` may not be read or written now: a kept copy of its new
    // version lies beside it that does not hold the file's bytes, which a
    // Datewell that was ended while it copied that version over the file left
    // there. The file may be damaged, and only the user can tell. A copy
    // that its fingerprint proves whole is offered, with how to put it in
    // place; one that it does not prove whole is named and never offered.
    // Empty when none is there.
    QString refusal;
    // What the user is told of kept copies that were settled, one text each:
    // a copy that held the very bytes of the file (the copy was done before
    // the end) was removed, and the file was given the modification time
    // that Datewell had not set yet, or the copy could not be removed; a
    // copy that is not whole beside a file that its fingerprint proves to
    // hold the complete new version was removed.
    QStringList notes;

    // Looks beside `file`; settles what can be settled, and the command goes
    // on unless `refusal` says otherwise.
    static kept_new_version beside(const QString& file);

    // Whether the file `kept`, under a kept copy's name, holds what the
    // fingerprint in its name says (a regular file is read to its end):
    // whether it may be offered as the new version of its photo.
    static bool proves_whole(const QString& kept);

    // What the user is told of the kept copy `copy` of the new version of
    // `file`, which holds that new version, when the copy could not be
    // removed (`why`, the system's words).
    static QString not_removed(const QString& copy, const QString& file, const QString& why);
};

} // namespace orv
