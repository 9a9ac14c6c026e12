#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

struct stat;

namespace orv {

// A file opened with open(2) (O_CLOEXEC added), closed when this goes out of
// scope.
class open_file
{
public:
    open_file(const QString& path, int flags);
    // The file `name` in the open folder `folder`.
    open_file(int folder, const QByteArray& name, int flags);
    ~open_file();
    open_file(const open_file&) = delete;
    open_file& operator=(const open_file&) = delete;

    bool is_open() const { return descriptor >= 0; }
    int handle() const { return descriptor; }

private:
    int descriptor;
};

// Reads up to `length` bytes at `offset` of the open file `descriptor` into
// `buffer`: how many (fewer only at the end of the file), -1 on an error.
qint64 read_at(int descriptor, qint64 offset, qint64 length, char* buffer);

// Writes all `length` bytes of `bytes` at `offset` of the open file
// `descriptor`; false with errno set when it could not (ENOSPC for a disk
// that took no more).
bool write_at(int descriptor, qint64 offset, const char* bytes, qint64 length);

// Whether `a` and `b` tell of one and the same file (device and inode).
bool same_file(const struct stat& a, const struct stat& b);

// Whether the open regular files `a` and `b` hold the same bytes.
bool same_contents(int a, int b);

} // namespace orv
