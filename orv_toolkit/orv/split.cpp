#include "orv/split.h"

namespace orv {

namespace {

// Hands one piece to the callback and frees its characters afterwards if the
// callback has made the piece own them.
void hand_out(const char* begin, int size, const split_callback& callback)
{
    array<char> piece{const_cast<char*>(begin), size, false};
    callback(piece);
    if (piece.owned)
        delete[] piece.data;
}

// The shared walk: `on_piece` sees every piece, the rest included.
template <typename OnPiece>
void walk(const char* buffer, int length, char separator, int limit, OnPiece&& on_piece)
{
    int start = 0;
    int count = 0;
    for (int i = 0; i < length; ++i) {
        if (buffer[i] != separator)
            continue;
        on_piece(buffer + start, i - start);
        start = i + 1;
        ++count;
        if (limit >= 1 && count >= limit)
            break;
    }
    on_piece(buffer + start, length - start);
}

} // namespace

void split(const char* buffer, int length, char separator, const split_callback& callback, int limit)
{
    if (buffer == nullptr || length <= 0)
        return;
    walk(buffer, length, separator, limit,
         [&callback](const char* begin, int size) { hand_out(begin, size, callback); });
}

void split(const std::string& text, char separator, const split_callback& callback, int limit)
{
    split(text.data(), static_cast<int>(text.size()), separator, callback, limit);
}

std::vector<std::string> split(const std::string& text, char separator, int limit)
{
    std::vector<std::string> pieces;
    walk(text.data(), static_cast<int>(text.size()), separator, limit,
         [&pieces](const char* begin, int size) { pieces.emplace_back(begin, static_cast<size_t>(size)); });
    return pieces;
}

} // namespace orv
