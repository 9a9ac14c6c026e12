// Cuts the calendar sign off the left end of Datewell's logo and writes it as
// a square icon of the given size, the sign centred on a transparent ground.
//
//   write_app_icon LOGO OUTPUT SIZE

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

bool column_is_clear(const QImage& image, int x)
{
    for (int y = 0; y < image.height(); ++y) {
        if (qAlpha(image.pixel(x, y)) != 0)
            return false;
    }
    return true;
}

bool row_is_clear(const QImage& image, int y, int left, int right)
{
    for (int x = left; x < right; ++x) {
        if (qAlpha(image.pixel(x, y)) != 0)
            return false;
    }
    return true;
}

// The area of the first drawn shape from the left: from its first drawn
// column to the next clear one, and from its first to its last drawn row.
QRect first_shape(const QImage& image)
{
    int left = 0;
    while (left < image.width() && column_is_clear(image, left))
        ++left;
    int right = left;
    while (right < image.width() && !column_is_clear(image, right))
        ++right;
    int top = 0;
    while (top < image.height() && row_is_clear(image, top, left, right))
        ++top;
    int bottom = image.height();
    while (bottom > top && row_is_clear(image, bottom - 1, left, right))
        --bottom;
    return QRect(left, top, right - left, bottom - top);
}

} // namespace

int main(int argc, char* argv[])
{
    const int size = argc == 4 ? std::atoi(argv[3]) : 0;
    if (size <= 0) {
        std::fprintf(stderr, "usage: write_app_icon LOGO OUTPUT SIZE\n");
        return 2;
    }
    const QImage logo = QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_ARGB32);
    const QRect shape = logo.isNull() ? QRect() : first_shape(logo);
    if (shape.isEmpty()) {
        std::fprintf(stderr, "write_app_icon: no shape in %s\n", argv[1]);
        return 1;
    }

    const int side = std::max(shape.width(), shape.height());
    QImage square(side, side, QImage::Format_ARGB32_Premultiplied);
    square.fill(Qt::transparent);
    {
        QPainter painter(&square);
        painter.drawImage(QPoint((side - shape.width()) / 2, (side - shape.height()) / 2), logo, shape);
    }
    const QImage icon = square.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (!icon.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "write_app_icon: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
