#pragma once

#include "orv/array.h"

#include <functional>
#include <string>
#include <vector>

namespace orv {

using split_callback = std::function<void(array<char>&)>;

// Calls `callback` once per piece of `buffer` between separators, then once
// with the rest after the last separator used (possibly empty). An empty
// buffer gives no piece at all. With `limit` >= 1 the walk stops after that
// many separated pieces, so the rest holds any further separators; 0 means no
// limit. The pieces are views into `buffer`.
void split(const char* buffer, int length, char separator, const split_callback& callback, int limit = 0);
void split(const std::string& text, char separator, const split_callback& callback, int limit = 0);

// The same walk, with the pieces copied into strings. Unlike the callback
// form, an empty text gives one empty string.
std::vector<std::string> split(const std::string& text, char separator, int limit = 0);

} // namespace orv
