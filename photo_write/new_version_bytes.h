#pragma once

#include <QByteArray>

#include <optional>

namespace orv {

// The bytes of the new version that ExifTool wrote, as they are put in place
// of the photo: its fingerprint, the copy and the check after it all take
// them from here. Read from the file once and kept in memory when there are
// few enough of them (a photo), so that the file is not read three times (on
// a FUSE disk each read goes through its daemon); read from the file each
// time when there are more (a long film).
class new_version_bytes
{
public:
    // The open new version `descriptor`, which must stay open while this is
    // used. Nothing is read yet.
    explicit new_version_bytes(int descriptor);

    // Reads the bytes into memory if they are few enough; false, with
    // errno set, when they could not be read.
    bool take();

    qint64 size() const { return byte_count; }
    // Up to `length` bytes at `offset` into `buffer`: how many (fewer only at
    // the end), -1 on an error.
    qint64 read_at(qint64 offset, qint64 length, char* buffer) const;
    // Their fingerprint (new_version_fingerprint); nothing when they could
    // not be read.
    std::optional<QByteArray> fingerprint() const;
    // Whether the open regular file `file` holds exactly these bytes.
    bool held_by(int file) const;

    // The most bytes kept in memory.
    static constexpr qint64 most_in_memory = 32 * 1024 * 1024;

private:
    int descriptor;
    qint64 byte_count = 0;
    std::optional<QByteArray> in_memory;
};

} // namespace orv
