/*
 * Implements the toolkit's stateless helpers: date parsing with mktime, time formatting with
 * localtime_r and strftime, and a digit-tolerant integer reader that the date parser also uses for
 * each field. It also holds conversions between code points and UTF-8 or UTF-16, a POSIX directory
 * listing, a length-bounded printf wrapper and 32-bit MurmurHash3. The decoders advance a pointer
 * owned by the caller; nothing is kept between calls.
 */
#include "orv/misc.h"

#include "orv/assert.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <thread>

namespace orv {

void sleep_double(double seconds)
{
    const double whole = std::trunc(seconds);
    // The negated comparison also returns for NaN, negative values and anything below one.
    if (!(whole >= 1.0))
        return;
    // Longest sleep that std::chrono's 64-bit nanosecond count holds.
    constexpr double longest_whole_seconds = 9223372036.0;
    // Whole seconds from about 292 years up are clamped instead of overflowing the multiplication;
    // e.g. 2.7 becomes 2 and then 2000000000 nanoseconds.
    const auto nanoseconds = whole >= longest_whole_seconds
                                 ? std::numeric_limits<std::chrono::nanoseconds::rep>::max()
                                 : static_cast<std::chrono::nanoseconds::rep>(whole) * 1000000000;
    std::this_thread::sleep_for(std::chrono::nanoseconds(nanoseconds));
}

namespace {

int two_digit_year(int value)
{
    // e.g. 69 gives 2069 and 70 gives 1970.
    return value < 70 ? 2000 + value : 1900 + value;
}

bool separators_at(std::string const& text, char separator, size_t first, size_t second)
{
    // Both callers check the text's size first, so these indexes are in range.
    return text[first] == separator && text[second] == separator;
}

int field(std::string const& text, size_t position, size_t length)
{
    return to_int(text.substr(position, length), 0);
}

} // namespace

time_t timestamp_conversion(std::string const& date)
{
    int day = 0;
    int month = 0;
    int year = 0;
    if (date.size() == 8) {
        // Pre-set so that an 8-character text matching no layout lands in 2000 rather than year 0.
        year = 2000;
        if (separators_at(date, '-', 2, 5)) {
            // "yy-mm-dd": e.g. "24-03-15" reads day 15, month 3, year 2024.
            day = field(date, 6, 2);
            month = field(date, 3, 2);
            year = two_digit_year(field(date, 0, 2));
        } else if (separators_at(date, '.', 2, 5)) {
            day = field(date, 0, 2);
            month = field(date, 3, 2);
            year = two_digit_year(field(date, 6, 2));
        } else if (separators_at(date, '/', 2, 5)) {
            // Month first: e.g. "03/15/24" gives month 3, day 15, year 2024.
            day = field(date, 3, 2);
            month = field(date, 0, 2);
            year = two_digit_year(field(date, 6, 2));
        }
    } else if (date.size() == 10) {
        if (separators_at(date, '-', 4, 7)) {
            day = field(date, 8, 2);
            month = field(date, 5, 2);
            year = field(date, 0, 4);
        } else if (separators_at(date, '.', 2, 5)) {
            day = field(date, 0, 2);
            month = field(date, 3, 2);
            year = field(date, 6, 4);
        } else if (separators_at(date, '/', 2, 5)) {
            day = field(date, 3, 2);
            month = field(date, 0, 2);
            year = field(date, 6, 4);
        }
    }

    std::tm fields{};
    fields.tm_sec = 0;
    fields.tm_min = 0;
    fields.tm_hour = 1;
    fields.tm_mday = day;
    fields.tm_mon = month - 1;
    fields.tm_year = year - 1900;
    // tm_isdst 0 makes mktime read the fields as standard time; out-of-range fields are
    // normalised, so day 0 of month 1 becomes the last day of the previous month.
    fields.tm_isdst = 0;
    return std::mktime(&fields);
}

std::string timestamp_conversion(long const& time, std::string const& format)
{
    // A time of 0 selects the current time, so the epoch itself is never formatted.
    const time_t when = time != 0 ? static_cast<time_t>(time) : std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&when, &local))
        return {};
    char text[100];
    // strftime returns 0 when the text and its terminator do not fit in 100 bytes, which gives an
    // empty string.
    const size_t length = std::strftime(text, sizeof text, format.c_str(), &local);
    return std::string(text, length);
}

int to_int(std::string text, int fallback)
{
    if (text.empty())
        return fallback;
    bool has_number_character = false;
    // Characters are blanked in the copy, so stoi skips leading blanks and stops at the first
    // blank after the number; a text made only of "-" reaches stoi.
    for (char& c : text) {
        if ((c >= '0' && c <= '9') || c == '-')
            has_number_character = true;
        else
            c = ' ';
    }
    if (!has_number_character)
        return fallback;
    return std::stoi(text, nullptr, 10);
}

std::array<uint8_t, 4> unicode_character_to_utf8(uint32_t cp)
{
    auto byte = [](uint32_t value) { return static_cast<uint8_t>(value); };
    auto continuation = [&](uint32_t bits) { return byte(0x80 | (bits & 0x3F)); };
    // One to four bytes by range; e.g. U+00E9: 0xC0 | (0xE9 >> 6) is 0xC3, 0x80 | (0xE9 & 0x3F) is
    // 0xA9.
    if (cp < 0x80)
        return {byte(cp), 0, 0, 0};
    if (cp < 0x800)
        return {byte(0xC0 | cp >> 6), continuation(cp), 0, 0};
    if (cp <= 0xFFFF)
        return {byte(0xE0 | cp >> 12), continuation(cp >> 6), continuation(cp), 0};
    if (cp <= 0x10FFFF)
        return {byte(0xF0 | cp >> 18), continuation(cp >> 12), continuation(cp >> 6), continuation(cp)};
    return {0, 0, 0, 0};
}

std::array<uint32_t, 2> unicode_character_to_utf16(uint32_t cp)
{
    // Characters of the basic plane outside the surrogate block pass as one unit.
    if (cp < 0xD800 || (cp >= 0xE000 && cp <= 0xFFFF))
        return {cp, 0};
    // e.g. U+1F600: minus 0x10000 is 0xF600, whose top ten bits 0x3D give 0xD83D and whose low ten
    // bits 0x200 give 0xDE00.
    if (cp >= 0x10000 && cp <= 0x10FFFF)
        return {0xD800 | (cp - 0x10000) >> 10, 0xDC00 | (cp & 0x3FF)};
    return {0, 0};
}

uint32_t utf8_to_unicode_character(char*& position, size_t bytes_left)
{
    // A real NUL byte also returns 0 but advances position, which tells it apart from a failure.
    if (bytes_left == 0)
        return 0;
    auto byte = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(position[i])); };
    const uint32_t lead = byte(0);
    uint32_t cp = 0;
    size_t length = 0;
    // The lead byte's high bits pick the length: 0xxxxxxx, 110xxxxx, 1110xxxx or 11110xxx;
    // continuation bytes and 0xF8 upwards fail. E.g. 0xC3 0xA9: (0x03 << 6) + 0x29 is 0xE9.
    if (lead < 0x80) {
        cp = lead;
        length = 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        if (bytes_left < length)
            return 0;
        cp = ((lead & 0x1F) << 6) + (byte(1) & 0x7F);
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        if (bytes_left < length)
            return 0;
        cp = ((lead & 0x0F) << 12) + ((byte(1) & 0x7F) << 6) + (byte(2) & 0x7F);
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        if (bytes_left < length)
            return 0;
        cp = ((lead & 0x0F) << 18) + ((byte(1) & 0x7F) << 12) + ((byte(2) & 0x7F) << 6) + (byte(3) & 0x7F);
    } else {
        return 0;
    }
    // Moves only after a complete sequence was read.
    position += length;
    return cp;
}

uint32_t utf16_to_unicode_character(wchar_t*& position, size_t units_left)
{
    if (units_left == 0)
        return 0;
    wchar_t const* ptr = position;
    const auto unit = static_cast<uint32_t>(ptr[0]);
    // e.g. 0xD83D 0xDE00: ((0xD83D << 10) & 0xFFC00) is 0xF400, plus 0x200 and 0x10000 gives
    // 0x1F600.
    if (unit >= 0xD800 && unit <= 0xDBFF) {
        if (units_left < 2)
            return 0;
        // The diagnostic keeps the text the toolkit has always reported.
        assert_true(0xDC00 <= ptr[1] && ptr[1] <= 0xDFFF, "../orv_toolkit/orv/misc", 198,
                    "uint32_t orv::utf16_to_unicode_character(wchar_t *&, size_t)",
                    "0xDC00<=ptr[1]&&ptr[1]<=0xDFFF");
        const auto next = static_cast<uint32_t>(ptr[1]);
        position += 2;
        return ((unit << 10) & 0xFFC00) + (next & 0x3FF) + 0x10000;
    }
    // Any other unit, including a lone low surrogate, is returned unchanged.
    position += 1;
    return unit;
}

std::string current_working_dir()
{
    char path[1024];
    // A path of 1024 bytes or more makes getcwd fail.
    if (!getcwd(path, sizeof path))
        return {};
    return path;
}

std::vector<dir_entry> read_dir(std::string path)
{
    // One trailing slash is dropped so that joined paths do not contain "//".
    if (!path.empty() && path.back() == '/')
        path.pop_back();

    std::vector<dir_entry> entries;
    // closedir runs through the unique_ptr on every return path.
    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(path.c_str()), closedir);
    if (!dir)
        return entries;

    while (dirent const* entry = readdir(dir.get())) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        std::string full_path = path + "/" + name;
        struct stat status {};
        // stat follows links, so a link to a folder is listed as a folder.
        const bool status_read = stat(full_path.c_str(), &status) == 0;
        if (!status_read)
            std::perror(("The following error occurred with " + full_path).c_str());
        std::replace(full_path.begin(), full_path.end(), '\\', '/');
        entries.push_back({name, full_path, status_read && S_ISDIR(status.st_mode)});
    }
    return entries;
}

// The arguments are formatted twice. A copy of the va_list measures the length, since a va_list
// cannot be used again once it has been consumed.
std::string snprintf(size_t size, char const* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    va_list measuring;
    va_copy(measuring, arguments);
    const int needed = std::vsnprintf(nullptr, 0, format, measuring);
    va_end(measuring);

    std::string result;
    if (needed >= 0) {
        // e.g. needed 12 and size 5: the buffer holds 6, vsnprintf writes 5 characters and a
        // terminator, and the result has length 5.
        const size_t length = std::min(static_cast<size_t>(needed), size);
        std::vector<char> buffer(length + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, arguments);
        result.assign(buffer.data(), length);
    }
    va_end(arguments);
    return result;
}

namespace {

uint32_t rotate_left(uint32_t x, int r)
{
    return (x << r) | (x >> (32 - r));
}

uint32_t scramble(uint32_t k)
{
    k *= 0xcc9e2d51;
    k = rotate_left(k, 15);
    k *= 0x1b873593;
    return k;
}

uint32_t final_mix(uint32_t h)
{
    h ^= h >> 16;
    h *= 0x85ebca6b;
    h ^= h >> 13;
    h *= 0xc2b2ae35;
    h ^= h >> 16;
    return h;
}

} // namespace

// Four-byte blocks are read little-endian byte by byte, so the hash is the same on any host byte
// order; 1 to 3 remaining bytes and the length are then mixed in.
uint32_t hash_murmur3_32(uint8_t const* data, size_t length, uint32_t seed)
{
    uint32_t h = seed;
    const size_t blocks = length / 4;
    for (size_t i = 0; i < blocks; ++i) {
        uint8_t const* block = data + i * 4;
        const uint32_t k = uint32_t(block[0]) | uint32_t(block[1]) << 8 | uint32_t(block[2]) << 16
                           | uint32_t(block[3]) << 24;
        h ^= scramble(k);
        h = rotate_left(h, 13);
        h = h * 5 + 0xe6546b64;
    }

    uint8_t const* tail = data + blocks * 4;
    uint32_t k = 0;
    // The cases fall through, so e.g. 3 remaining bytes are combined before a single scramble.
    switch (length & 3) {
    case 3:
        k ^= uint32_t(tail[2]) << 16;
        [[fallthrough]];
    case 2:
        k ^= uint32_t(tail[1]) << 8;
        [[fallthrough]];
    case 1:
        k ^= tail[0];
        h ^= scramble(k);
    }

    h ^= static_cast<uint32_t>(length);
    return final_mix(h);
}

} // namespace orv
