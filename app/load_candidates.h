#pragma once

#include <QString>
#include <QStringList>

namespace orv {
class disk_call_watch;
}

// What a folder listing, a drop, an open-file request or the command line
// hands to the load.

// Whether `path` is one of Datewell's own files rather than a photo: the
// complete new version of a photo kept beside it ("<photo>.datewell-new",
// with or without a fingerprint after it: orv::kept_copy_name), an
// unfinished one ("<photo>.datewell-part-<16 hex digits>") or anything in a
// work folder of Datewell's ("<folder>/.datewell-<16 hex digits>/").
bool is_datewell_own_file(const QString& path);
// The photo whose complete new version `path` is, kept beside it while it
// was put in place (orv::kept_copy_name); empty when it is none.
QString photo_of_kept_new_version(const QString& path);

// The non-hidden files directly inside `folder`, as the folder lists them,
// those this user may not read among them, but none of Datewell's own,
// except a kept new version whose photo is gone (no photo's load would name
// it). Names whose bytes do not decode are among them too, with U+FFFD where
// the bytes were: Qt's own listing leaves them out.
QStringList files_in_folder(const QString& folder);

// The files an open-file request (or the command line) names: the file
// itself, or the non-hidden files directly inside a folder but Datewell's
// own (a file named by itself goes on, to be told why it is not loaded).
QStringList files_of_open_request(const QString& path);

// The files that the paths of a drop, an open-file request or the command
// line offer, in their order: each file itself, each folder's files. Each
// path's look at its disk is noted in `calls`.
QStringList files_offered(const QStringList& paths, orv::disk_call_watch& calls);

// Whether `path` goes on to the load: a regular file, or a name whose bytes
// did not decode. Such a name cannot be looked at, as its bytes are gone; the
// load names it among the files it left out, with the reason, instead of
// dropping it without a word.
bool is_loadable_path(const QString& path);
