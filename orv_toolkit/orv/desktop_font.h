#pragma once

#include <QFont>
#include <QString>

namespace orv {

// A font sized the way the dark look was drawn: one point is one logical
// pixel, as on a 72-dpi desktop. Where the desktop draws points at 96 dpi
// (Linux) a font sized in points would come out a third larger while every
// width of the look stays in pixels, and texts would be cut. Every font the
// look sizes goes through here. A weight of -1 keeps the family's normal one.
QFont desktop_font(const QString& family, int points, int weight = -1);

} // namespace orv
