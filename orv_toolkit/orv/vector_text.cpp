/*
 * Formats SSE and AVX integer registers as text by copying their bytes to memory and printing each
 * 4-byte group twice: first as hex in memory order, then as an unsigned 32-bit decimal. The print
 * forms write one line to standard output while holding the console mutex.
 */
#include "orv/vector_text.h"

#if defined(__x86_64__) || defined(_M_X64)

#include "orv/message_handler.h"

#include <QMutexLocker>

#include <cstdint>
#include <cstring>
#include <iostream>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

namespace {

// `bytes` holds the register's bytes in memory order; its size is a multiple of 4.
std::string stringify_lanes(const unsigned char* bytes, int size)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(100);
    for (int lane = 0; lane < size / 4; ++lane) {
        text += lane == 0 ? "0x" : ",0x";
        for (int i = 0; i < 4; ++i) {
            const unsigned char byte = bytes[lane * 4 + i];
            text += digits[byte >> 4];
            text += digits[byte & 0xF];
        }
    }
    text += ' ';
    for (int lane = 0; lane < size / 4; ++lane) {
        std::uint32_t value;
        // memcpy reads the lane in host order, which is little-endian here, so the bytes 01 00 00
        // 00 print as 0x01000000 in the first part and as 1 in the second.
        std::memcpy(&value, bytes + lane * 4, sizeof value);
        if (lane != 0)
            text += ',';
        text += std::to_string(value);
    }
    return text;
}

template <typename Vector>
std::string stringify(const Vector& value)
{
    unsigned char bytes[sizeof(Vector)];
    // Copied rather than cast, so reading the register as bytes needs no pointer aliasing of the
    // vector type.
    std::memcpy(bytes, &value, sizeof bytes);
    return stringify_lanes(bytes, int(sizeof bytes));
}

void print_line(const std::string& line)
{
    QMutexLocker lock(orv::console_mutex());
    std::cout << line << std::endl;
}

} // namespace

std::string stringify_m128i(__m128i value)
{
    return stringify(value);
}

std::string stringify_m128i(const char* label, __m128i value)
{
    return std::string(label) + ": " + stringify(value) + " ";
}

void print_m128i(__m128i value)
{
    print_line(stringify(value));
}

std::string stringify_m256i(__m256i value)
{
    return stringify(value);
}

std::string stringify_m256i(const char* label, __m256i value)
{
    return std::string(label) + ": " + stringify(value) + " ";
}

void print_m256i(__m256i value)
{
    print_line(stringify(value));
}

#pragma GCC diagnostic pop

#endif
