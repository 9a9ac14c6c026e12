/*
 * Pixel helpers that walk 32-bit ARGB images through pixel_argb, one scanline per row. The
 * in-place operations go through for_each_pixel, which may convert the caller's image, so the
 * image can change format as well as colour. closest_pixel works on a converted copy and leaves
 * its source as it was.
 */
#include "orv/image_tint.h"

#include <algorithm>
#include <cstdlib>

namespace orv {

namespace {

// Makes the image 32-bit ARGB (not premultiplied) and calls f on every pixel.
template <typename F>
void for_each_pixel(QImage& image, F f)
{
    // The image is passed by reference, so the converted copy replaces the caller's image. An
    // image that is already ARGB32 is edited directly through scanLine().
    if (image.format() != QImage::Format_ARGB32)
        image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<pixel_argb*>(image.scanLine(y));
        std::for_each(row, row + image.width(), f);
    }
}

// Keeps shifted channels in range instead of letting the uint8_t cast wrap: 200 + 100 becomes 255,
// and 10 - 40 becomes 0.
std::uint8_t clamp_channel(int value)
{
    return std::uint8_t(std::clamp(value, 0, 255));
}

int distance(pixel_argb x, pixel_argb y)
{
    // Manhattan distance over red, green and blue, with alpha ignored, so it runs from 0 to 765 (3
    // × 255).
    return std::abs(x.r - y.r) + std::abs(x.g - y.g) + std::abs(x.b - y.b);
}

} // namespace

void recolor(QImage& image, pixel_argb color)
{
    for_each_pixel(image, [color](pixel_argb& p) {
        p.r = color.r;
        p.g = color.g;
        p.b = color.b;
    });
}

void halve_alpha(QImage& image)
{
    for_each_pixel(image, [](pixel_argb& p) { p.a = std::uint8_t(p.a >> 1); });
}

void shift_colors(QImage& image, pixel_argb from, pixel_argb to)
{
    // The offsets are signed ints, so a shift towards a darker colour stays negative: from r 100
    // to r 60 gives dr = -40 for every pixel.
    const int dr = to.r - from.r;
    const int dg = to.g - from.g;
    const int db = to.b - from.b;
    for_each_pixel(image, [=](pixel_argb& p) {
        p.r = clamp_channel(p.r + dr);
        p.g = clamp_channel(p.g + dg);
        p.b = clamp_channel(p.b + db);
    });
}

pixel_argb closest_pixel(QImage const& source, pixel_argb color)
{
    const QImage image = source.format() == QImage::Format_ARGB32 ? source
                                                                   : source.convertToFormat(QImage::Format_ARGB32);
    pixel_argb best;
    // 765 is the greatest possible distance, and only a strictly smaller one replaces best. An
    // empty image, or one whose every pixel lies at 765, returns best as it was initialised.
    int best_distance = 765;
    for (int y = 0; y < image.height() && best_distance > 0; ++y) {
        auto const* row = reinterpret_cast<pixel_argb const*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int d = distance(row[x], color);
            if (d < best_distance) {
                best_distance = d;
                best = row[x];
                // An exact match ends the row loop here and the outer loop through its
                // best_distance > 0 test.
                if (d == 0)
                    break;
            }
        }
    }
    return best;
}

} // namespace orv
