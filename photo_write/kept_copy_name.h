#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace orv {

// The names of the complete new version of a photo while it is kept beside
// the photo: "<photo>.datewell-new-<fingerprint>", where the fingerprint
// (new_version_fingerprint.h) is what proves, later, that the file still
// holds the whole new version that Datewell wrote (on FAT and exFAT, the name
// is the one thing a file carries besides its bytes and dates). When that
// name is taken by something Datewell did not make, a name with 8 random hex
// digits more after it. "<photo>.datewell-new", without a fingerprint, is
// what earlier versions of Datewell kept.
struct kept_copy_name
{
    // The first name to try for the new version of `photo` with
    // `fingerprint`.
    static QString of(const QString& photo, const QByteArray& fingerprint);
    // Another one, for when that name is taken; a fresh one at each call.
    static QString alternative(const QString& photo, const QByteArray& fingerprint);
    // The longest name a new version of `photo` may be kept under: the
    // photo's name may be as long as this lets it.
    static QString longest(const QString& photo);
    // What follows the photo's name in that longest name, as the user is
    // told of it.
    static QString longest_suffix_shown();

    // What the file name `file_name` of a kept copy tells: the file name of
    // its photo and its fingerprint (empty for the name of an earlier
    // Datewell). Nothing for any other name.
    struct parts
    {
        QString photo_file_name;
        QByteArray fingerprint;
    };
    static std::optional<parts> parse(const QString& file_name);
};

} // namespace orv
