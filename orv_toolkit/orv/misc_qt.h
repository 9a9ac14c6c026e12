#pragma once

// Qt text and geometry helpers of the toolkit.

#include <QRect>
#include <QSize>
#include <QString>

namespace orv {

// Natural order: runs of digits compare by their value ("file2" before
// "file10"), digits sort before other characters, everything else by UTF-16
// code unit. "x007" and "x7" are equal.
bool compare_qstring_naturally(QString const& a, QString const& b);

// Maps rect of a picture of picture_size to the same area of the picture
// turned by quarter_turns * 90 degrees clockwise. For odd turns the target
// size is rotated_size when it is valid, else picture_size transposed. An
// empty rectangle for a picture without area.
QRect qrect_rotate_90_inside_rect(QRect const& rect, int quarter_turns, QSize const& picture_size,
                                  QSize rotated_size);

// The largest copy of rect, with rect's proportions, that fits into rect's
// width and height when turned by angle degrees; centred in rect when rect
// starts at (0, 0). An empty rectangle for an empty rect.
QRect qrect_inside_rotated(QRect const& rect, float angle);

} // namespace orv
