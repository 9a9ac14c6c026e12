/*
 * Orders strings naturally and maps rectangles onto rotated pictures. compare_qstring_naturally
 * alternates between a text mode, which walks equal characters, and a number mode, which reads
 * digit runs with read_number and compares their values. The geometry helpers work in fractions of
 * the picture or in the bounding box of a turned rectangle, with no shared state.
 */
#include "orv/misc_qt.h"

#include <QChar>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace orv {

namespace {

bool is_digit(QChar c)
{
    const ushort unit = c.unicode();
    if (unit >= '0' && unit <= '9')
        return true;
    // Decimal digits of other scripts count as digits as well.
    return unit >= 0x80 && c.category() == QChar::Number_DecimalDigit;
}

// Reads the run of digits at position, advancing past it. The low byte of
// each code unit counts as its digit value, with 64-bit wrap-around.
uint64_t read_number(QString const& text, int& position)
{
    // e.g. "42": 0 * 10 + 4, then 4 * 10 + 2 gives 42.
    uint64_t value = 0;
    for (; position < text.size() && is_digit(text[position]); ++position)
        value = value * 10 + (uint64_t(text[position].unicode() & 0xFF) - 48);
    return value;
}

} // namespace

bool compare_qstring_naturally(QString const& a, QString const& b)
{
    // An empty a is less than any non-empty b; two empty strings are equal.
    if (a.isEmpty())
        return !b.isEmpty();

    int i = 0;
    int j = 0;
    for (;;) {
        if (j >= b.size())
            return false;

        // Text mode: equal characters move both sides on.
        for (;;) {
            const bool digit_a = is_digit(a[i]);
            const bool digit_b = is_digit(b[j]);
            if (digit_a && digit_b)
                break;
            // Where only one side has a digit, the digit side sorts first.
            if (digit_a != digit_b)
                return digit_a;
            if (a[i] != b[j])
                return a[i].unicode() < b[j].unicode();
            ++i;
            ++j;
            // e.g. "ab" against "abc": i reaches the end while j is at 2 of 3, so "ab" is smaller.
            if (i >= a.size())
                return j < b.size();
            if (j >= b.size())
                return false;
        }

        // Number mode.
        const uint64_t value_a = read_number(a, i);
        const uint64_t value_b = read_number(b, j);
        // e.g. "file2" against "file10": after "file", 2 < 10. Leading zeros do not change the
        // value, so the comparison goes on.
        if (value_a != value_b)
            return value_a < value_b;
        if (i >= a.size())
            return j < b.size();
    }
}

QRect qrect_rotate_90_inside_rect(QRect const& rect, int quarter_turns, QSize const& picture_size,
                                  QSize rotated_size)
{
    if (picture_size.width() == 0 || picture_size.height() == 0)
        return {};

    // The mask also maps negative turns: -1 becomes 3, a counter-clockwise quarter turn.
    const int turns = quarter_turns & 3;
    // Working in fractions of the picture lets the target size differ from a plain transpose.
    const double nx = rect.left() / double(picture_size.width());
    const double ny = rect.top() / double(picture_size.height());
    const double nw = rect.width() / double(picture_size.width());
    const double nh = rect.height() / double(picture_size.height());

    QSize target = picture_size;
    if (turns == 1 || turns == 3)
        target = rotated_size.width() >= 0 && rotated_size.height() >= 0 ? rotated_size : picture_size.transposed();
    const double W = target.width();
    const double H = target.height();

    double x = 0, y = 0, w = 0, h = 0;
    switch (turns) {
    case 0:
        x = nx * W, y = ny * H, w = nw * W, h = nh * H;
        break;
    case 1: // clockwise
        // e.g. a 100x50 picture and rect (10, 5, 20, 10): nx, ny, nw and nh are 0.1, 0.1, 0.2 and
        // 0.2. The target is 50x100, giving x 35, y 10, w 10 and h 20.
        x = (1 - ny - nh) * W, y = nx * H, w = nh * W, h = nw * H;
        break;
    case 2:
        x = (1 - nx - nw) * W, y = (1 - ny - nh) * H, w = nw * W, h = nh * H;
        break;
    default: // counter-clockwise
        x = ny * W, y = (1 - nx - nw) * H, w = nh * W, h = nw * H;
        break;
    }
    return QRect(qRound(x), qRound(y), qRound(w), qRound(h));
}

QRect qrect_inside_rotated(QRect const& rect, float angle)
{
    if (rect.isEmpty())
        return {};

    // The absolute values of cos and sin make every angle, negative ones included, give positive
    // bounding-box factors.
    const float radians = static_cast<float>(static_cast<double>(angle / 180.0f) * M_PI);
    const float p = std::fabs(std::cos(radians));
    const float q = std::fabs(std::sin(radians));

    const auto w = static_cast<float>(rect.width());
    const auto h = static_cast<float>(rect.height());
    const float W = w * p + h * q;
    const float H = w * q + h * p;

    // W by H is the bounding box of the turned rect, and k scales that box back into w by h; e.g.
    // 100x100 at 45 degrees gives k about 0.707 and a 71x71 rect at (15, 15).
    const float k = std::min(h / H, w / W);
    const float nw = k * w;
    const float nh = k * h;

    const QRect fitted(static_cast<int>(std::lroundf((w - nw) / 2)), static_cast<int>(std::lroundf((h - nh) / 2)),
                       static_cast<int>(std::lroundf(nw)), static_cast<int>(std::lroundf(nh)));
    // The intersection keeps the result within rect's own area.
    return fitted & rect;
}

} // namespace orv
