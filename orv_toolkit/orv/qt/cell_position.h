#pragma once

#include <cstdint>

namespace orv::qt {

// A grid position: column x, row y.
struct cell_position
{
    int x = 0;
    int y = 0;
};

// Row first, then column, so that walking positions in order walks the grid
// row by row.
inline bool operator<(const cell_position& lhs, const cell_position& rhs)
{
    const auto key = [](const cell_position& p) { return std::int64_t(p.y) * 4294967296LL + p.x; };
    return key(lhs) < key(rhs);
}

inline bool operator==(const cell_position& lhs, const cell_position& rhs)
{
    return lhs.x == rhs.x && lhs.y == rhs.y;
}

} // namespace orv::qt
