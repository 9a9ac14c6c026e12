#pragma once

#include <QByteArray>

#include <optional>

namespace orv {

// What proves that a file holds the very bytes of a new version that Datewell
// wrote: a checksum of all its bytes (their XXH64, in lowercase hex, as
// `xxhsum` prints it), the same on every machine, so that a card read
// elsewhere is judged alike. It tells a file damaged by accident (a power cut
// that left another file's clusters under its name, a torn write), not one
// forged to pass; it is fast, as every photo written is read through for it.
struct new_version_fingerprint
{
    static constexpr int digits = 16;

    static QByteArray of(const QByteArray& bytes);
    // The fingerprint of the open file `descriptor`, read from its start to
    // its end; nothing when it could not be read.
    static std::optional<QByteArray> of_file(int descriptor);
};

} // namespace orv
