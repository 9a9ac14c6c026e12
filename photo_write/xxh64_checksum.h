#pragma once

#include <QtGlobal>

namespace orv {

// The XXH64 checksum of a stream of bytes (seed 0), as `xxhsum -H1` gives it:
// a fast, well-defined 64-bit checksum that is the same on every machine. It
// tells bytes changed by accident, not bytes forged to pass.
class xxh64_checksum
{
public:
    void add(const char* bytes, qint64 length);
    quint64 result() const;

private:
    quint64 lanes[4] = {0x9e3779b185ebca87ull + 0xc2b2ae3d27d4eb4full, 0xc2b2ae3d27d4eb4full, 0,
                        0 - 0x9e3779b185ebca87ull};
    unsigned char pending[32] = {};
    int pending_length = 0;
    quint64 total_length = 0;
};

} // namespace orv
