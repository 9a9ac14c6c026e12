/*
 * Computes XXH64 with seed 0 in pieces: add() feeds whole 32-byte stripes into four lanes and
 * keeps any tail pending, and result() merges the lanes, folds in the length and the tail and
 * mixes, leaving the state as it was, so it may be called between adds.
 */
#include "photo_write/xxh64_checksum.h"

#include <cstring>

namespace orv {

namespace {

constexpr quint64 prime1 = 0x9e3779b185ebca87ull;
constexpr quint64 prime2 = 0xc2b2ae3d27d4eb4full;
constexpr quint64 prime3 = 0x165667b19e3779f9ull;
constexpr quint64 prime4 = 0x85ebca77c2b2ae63ull;
constexpr quint64 prime5 = 0x27d4eb2f165667c5ull;

quint64 rotated_left(quint64 value, int bits)
{
    // Every caller passes from 1 to 31 bits, so neither shift reaches 64.
    return (value << bits) | (value >> (64 - bits));
}

// Little-endian, whatever the machine.
quint64 read64(const unsigned char* bytes)
{
    quint64 value = 0;
    // Byte 7 goes in first so byte 0 ends lowest: bytes 01 00 00 00 00 00 00 00 read as 1.
    for (int i = 7; i >= 0; --i)
        value = (value << 8) | bytes[i];
    return value;
}

quint64 read32(const unsigned char* bytes)
{
    return quint64(bytes[0]) | quint64(bytes[1]) << 8 | quint64(bytes[2]) << 16 | quint64(bytes[3]) << 24;
}

quint64 round(quint64 lane, quint64 input)
{
    return rotated_left(lane + input * prime2, 31) * prime1;
}

quint64 merged(quint64 hash, quint64 lane)
{
    return (hash ^ round(0, lane)) * prime1 + prime4;
}

void consume_stripe(quint64 (&lanes)[4], const unsigned char* stripe)
{
    for (int i = 0; i < 4; ++i)
        lanes[i] = round(lanes[i], read64(stripe + 8 * i));
}

} // namespace

void xxh64_checksum::add(const char* bytes, qint64 length)
{
    const auto* input = reinterpret_cast<const unsigned char*>(bytes);
    const unsigned char* const end = input + length;
    total_length += quint64(length);
    if (pending_length > 0) {
        // Tops up the 32-byte buffer first; with 20 pending and 40 given, 12 are taken, the stripe
        // is consumed, and 28 go to the loop below.
        const int taken = int(qMin<qint64>(qint64(sizeof pending) - pending_length, length));
        std::memcpy(pending + pending_length, input, size_t(taken));
        pending_length += taken;
        input += taken;
        if (pending_length < int(sizeof pending))
            return;
        consume_stripe(lanes, pending);
        pending_length = 0;
    }
    for (; end - input >= qint64(sizeof pending); input += sizeof pending)
        consume_stripe(lanes, input);
    // Under 32 bytes remain; they wait for the next add or for result().
    pending_length = int(end - input);
    std::memcpy(pending, input, size_t(pending_length));
}

quint64 xxh64_checksum::result() const
{
    quint64 hash = 0;
    // Below 32 bytes in all, no stripe ever reached the lanes, so the short-input start is used.
    if (total_length >= sizeof pending) {
        hash = rotated_left(lanes[0], 1) + rotated_left(lanes[1], 7) + rotated_left(lanes[2], 12)
               + rotated_left(lanes[3], 18);
        for (const quint64 lane : lanes)
            hash = merged(hash, lane);
    } else {
        hash = prime5; // the seed, 0, plus prime 5
    }
    hash += total_length;
    const unsigned char* rest = pending;
    const unsigned char* const end = pending + pending_length;
    // The 0 to 31 pending bytes go in 8-byte steps, then at most one 4-byte step, then byte by
    // byte.
    for (; end - rest >= 8; rest += 8)
        hash = rotated_left(hash ^ round(0, read64(rest)), 27) * prime1 + prime4;
    if (end - rest >= 4) {
        hash = rotated_left(hash ^ (read32(rest) * prime1), 23) * prime2 + prime3;
        rest += 4;
    }
    for (; rest < end; ++rest)
        hash = rotated_left(hash ^ (*rest * prime5), 11) * prime1;
    hash ^= hash >> 33;
    hash *= prime2;
    hash ^= hash >> 29;
    hash *= prime3;
    hash ^= hash >> 32;
    return hash;
}

} // namespace orv
