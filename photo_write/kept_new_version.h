#pragma once

#include <QString>

namespace orv {

// What lies beside a file under in_place_write::complete_name(file), looked
// at just before a command on the file is sent. Touches the file's disk, so
// it runs on the worker thread. A single look-up when nothing is there.
struct kept_new_version
{
    // Why `file` may not be read or written now: a complete new version of it
    // lies beside it, which a Datewell that was ended while it copied that
    // version over the file left there. The file may be damaged, and only the
    // user can tell which of the two to keep; the reason names both and how
    // to put the new version in place. Empty when none is there.
    QString refusal;
    // Why `file` may not be written now: something that is not Datewell's
    // (a link, a folder, another user's file, a file of several names) has
    // the name of its new version. It is never offered as the new version.
    QString in_the_way;
    // What the user is told of a kept new version that held the very bytes
    // of the file (the copy was done before the end): it was removed, and
    // the file was given the modification time that Datewell had not set
    // yet. Empty when nothing was to be told.
    QString note;

    // Looks beside `file`; a kept new version that holds the file's bytes is
    // removed (after the file got its time), and the command goes on.
    static kept_new_version beside(const QString& file);
};

} // namespace orv
