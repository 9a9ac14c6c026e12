#pragma once

// Small text, time, file and hash helpers of the toolkit. All are stateless
// and may run on any thread at once.

#include <array>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace orv {

// Sleeps whole seconds only: 1.9 sleeps one second, 0.5 and below none.
void sleep_double(double seconds);

// Reads "yy-mm-dd", "dd.mm.yy", "mm/dd/yy", "yyyy-mm-dd", "dd.mm.yyyy" or
// "mm/dd/yyyy" as 01:00:00 local standard time of that day. Two-digit years
// 00-69 are 2000-2069, 70-99 are 1970-1999. Any other text gives day 0 of
// month 0 (of 2000 for 8-character texts, else of year 0), normalised by
// mktime. Throws std::invalid_argument when a field holds only minus signs.
time_t timestamp_conversion(std::string const& date);

// Formats time (the current time when 0) as local time with strftime; at
// most 99 characters, an empty text when the result would not fit.
std::string timestamp_conversion(long const& time, std::string const& format);

// Reads the first number in text, treating every character other than a
// digit or "-" as a blank: "12ab" and "ab12" give 12, "1a2" gives 1. Text
// without any digit or "-" gives fallback. std::stoi's exceptions pass.
int to_int(std::string text, int fallback);

// Bytes of the code point's UTF-8 form, zero-filled; all zero above U+10FFFF.
std::array<uint8_t, 4> unicode_character_to_utf8(uint32_t code_point);
// UTF-16 units of the code point, zero-filled; a single zero unit for
// surrogates and anything above U+10FFFF.
std::array<uint32_t, 2> unicode_character_to_utf16(uint32_t code_point);

// Decodes one UTF-8 sequence at position and advances past it. Returns 0
// and leaves position unchanged when the lead byte is not a lead byte or the
// sequence needs more than bytes_left bytes. Continuation bytes are not
// checked.
uint32_t utf8_to_unicode_character(char*& position, size_t bytes_left);
// Decodes one UTF-16 code unit or surrogate pair (one unit per wchar_t) and
// advances past it. A high surrogate at the end returns 0 without moving; a
// high surrogate followed by anything but a low surrogate fails the
// toolkit's assertion (throws std::string).
uint32_t utf16_to_unicode_character(wchar_t*& position, size_t units_left);

// The process's working directory; empty when it cannot be read.
std::string current_working_dir();

struct dir_entry
{
    std::string name;
    // Listed directory, "/" and the name, with backslashes turned into "/".
    std::string path;
    bool is_dir = false;
};

// The entries of a directory in the order the system lists them, without
// "." and "..". Empty when the directory cannot be opened. An entry whose
// status cannot be read (a dangling link) stays in the list as a non-folder
// and is reported on standard error.
std::vector<dir_entry> read_dir(std::string path);

// printf-style formatting; output beyond size characters is cut off. Empty
// when formatting fails.
std::string snprintf(size_t size, char const* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;

// MurmurHash3, 32-bit x86 variant.
uint32_t hash_murmur3_32(uint8_t const* data, size_t length, uint32_t seed);

} // namespace orv
