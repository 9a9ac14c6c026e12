#pragma once

// Text forms of 128-bit and 256-bit integer vector register values: the bytes
// in memory order as hex groups of four ("0x01000000,0x..."), then the 32-bit
// lanes as unsigned decimals. Built on x86-64 only.
#if defined(__x86_64__) || defined(_M_X64)

#include <immintrin.h>

#include <string>

// The values are passed the same way by every caller in this program (none
// is built with AVX enabled); the note about a different AVX calling
// convention does not apply.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

std::string stringify_m128i(__m128i value);
std::string stringify_m128i(const char* label, __m128i value);
void print_m128i(__m128i value);

std::string stringify_m256i(__m256i value);
std::string stringify_m256i(const char* label, __m256i value);
void print_m256i(__m256i value);

#pragma GCC diagnostic pop

#endif
