#pragma once

#include "orv/pixel_argb.h"

#include <QImage>

namespace orv {

// Pixel operations behind the dark button's icon colours. Every image is
// handled as 32-bit pixels blue, green, red, alpha (QImage::Format_ARGB32);
// images of other formats are converted first.

// Every pixel gets red, green and blue of the colour; alpha stays.
void recolor(QImage& image, pixel_argb color);
// Every pixel's alpha is halved (255 becomes 127).
void halve_alpha(QImage& image);
// Every pixel's red, green and blue move by (to - from), clamped to 0..255.
void shift_colors(QImage& image, pixel_argb from, pixel_argb to);
// The first pixel with the smallest red+green+blue distance to the colour, or
// opaque black when no pixel is closer than the greatest distance, 765.
pixel_argb closest_pixel(QImage const& image, pixel_argb color);

} // namespace orv
