#pragma once

#include <QByteArray>
#include <QString>

namespace orv {

// ExifTool's definitions in a file that lives in memory only (a sealed memfd
// on Linux): it has no name in any folder, so nothing can remove, replace or
// change it, and it lasts as long as the process. A child finds it under
// path() when it keeps descriptor() open across its start.
class definitions_in_memory
{
public:
    explicit definitions_in_memory(const QByteArray& definitions);
    ~definitions_in_memory();
    definitions_in_memory(const definitions_in_memory&) = delete;
    definitions_in_memory& operator=(const definitions_in_memory&) = delete;

    // False where the system has no such files (or could not make one).
    bool made() const { return descriptor_ >= 0; }
    // "/proc/self/fd/<descriptor>", as the child sees it.
    QString path() const;
    // The descriptor the child must keep open; -1 unless made().
    int descriptor() const { return descriptor_; }

private:
    int descriptor_ = -1;
};

} // namespace orv
