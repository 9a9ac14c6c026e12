#pragma once

#include <cstdint>

namespace orv {

// One 32-bit colour with the channels in memory order blue, green, red, alpha:
// read as a little-endian 32-bit integer it is 0xAARRGGBB, the layout of
// QImage::Format_ARGB32 pixels. Starts as opaque black.
struct pixel_argb
{
    std::uint8_t b = 0;
    std::uint8_t g = 0;
    std::uint8_t r = 0;
    std::uint8_t a = 255;

    constexpr pixel_argb() = default;
    // From 0xAARRGGBB, e.g. 0xFFF0F0F0.
    constexpr pixel_argb(std::uint32_t argb) // NOLINT: implicit on purpose, colours are written as numbers
        : b(std::uint8_t(argb))
        , g(std::uint8_t(argb >> 8))
        , r(std::uint8_t(argb >> 16))
        , a(std::uint8_t(argb >> 24))
    {
    }

    constexpr std::uint32_t argb() const
    {
        return std::uint32_t(a) << 24 | std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | std::uint32_t(b);
    }

    friend constexpr bool operator==(pixel_argb const& x, pixel_argb const& y) { return x.argb() == y.argb(); }
    friend constexpr bool operator!=(pixel_argb const& x, pixel_argb const& y) { return !(x == y); }
};

static_assert(sizeof(pixel_argb) == 4, "pixel_argb must be exactly one 32-bit pixel");

} // namespace orv
