/*
 * Uses the point count as a pixel size: 12 gives a 12-pixel font.
 */
#include "orv/desktop_font.h"

namespace orv {

QFont desktop_font(const QString& family, int points, int weight)
{
    QFont font(family);
    font.setPixelSize(points);
    if (weight >= 0)
        font.setWeight(weight);
    return font;
}

} // namespace orv
