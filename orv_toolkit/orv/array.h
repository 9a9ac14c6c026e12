#pragma once

namespace orv {

// A piece of a buffer handed to a callback: `size` elements from `data`.
// When `owned` is set the elements belong to the piece, and whoever hands the
// piece out frees them (with delete[]) once the callback has seen it; pieces
// that merely view someone else's buffer leave `owned` false.
template <typename T>
struct array
{
    T* data = nullptr;
    int size = 0;
    bool owned = false;
};

} // namespace orv
