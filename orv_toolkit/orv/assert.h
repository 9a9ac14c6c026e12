#pragma once

#include <string>

namespace orv {

// Internal consistency check. On a false condition throws, as a std::string,
// "assert \"<expression>\" failed at <file>:<line> in <function>\n".
inline void assert_true(bool condition, char const* file, int line, char const* function, char const* expression)
{
    if (condition)
        return;
    throw std::string("assert \"") + expression + "\" failed at " + file + ":" + std::to_string(line) + " in "
        + function + "\n";
}

} // namespace orv

// Checks an expression with the caller's file, line and full signature.
#define ORV_ASSERT(expression) \
    ::orv::assert_true(static_cast<bool>(expression), __FILE__, __LINE__, __PRETTY_FUNCTION__, #expression)
