// The dark button's icon sets: loading, tinting and painting.
#include "orv/assert.h"
#include "orv/button_dark.h"
#include "orv/image_tint.h"

#include <QFile>
#include <QPainter>
#include <QPen>

#include <cmath>

namespace orv {

void button_dark::img_highlighter::set_path(QString const& new_path)
{
    // An empty or missing path only logs a warning; the previous path and images stay as they
    // were.
    if (new_path.isEmpty() || !QFile::exists(new_path)) {
        qWarning("Can't open icon: '%s'.", new_path.toUtf8().constData());
        return;
    }
    path = new_path;
    update();
}

void button_dark::img_highlighter::update()
{
    // Before any accepted path this does nothing, so the images stay null and paint draws nothing.
    if (path.isEmpty())
        return;
    // Each image is loaded separately so that each one can be recoloured in place.
    normal = std::make_unique<QImage>(path);
    hover = std::make_unique<QImage>(path);
    disabled = std::make_unique<QImage>(path);
    create_images(*normal, *hover, *disabled);
    width = normal->width();
}

void button_dark::img_highlighter::create_images(QImage& normal_image, QImage& hover_image,
                                                 QImage& disabled_image) const
{
    // A multicolor icon keeps its file colours in the normal and disabled images. Only the hover
    // image changes: shift_colors uses the normal pixel closest to normal_color as its reference
    // and moves towards hover_color.
    if (multicolor) {
        const pixel_argb reference = closest_pixel(normal_image, normal_color);
        shift_colors(hover_image, reference, hover_color);
    } else {
        recolor(normal_image, normal_color);
        recolor(hover_image, hover_color);
        recolor(disabled_image, normal_color);
    }
    // Both branches end with a disabled image at half its alpha.
    halve_alpha(disabled_image);
}

void button_dark::img_highlighter::paint(QPainter& painter, QPushButton* button, int x, int y) const
{
    if (!normal || !hover || !disabled)
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);

    auto* bd = qobject_cast<button_dark*>(button);
    ORV_ASSERT(bd);

    const bool show_checked = bd->highlight_when_checked && bd->isCheckable() && bd->isChecked();
    // Disabled wins over everything else. A checked button shows the hover image only when
    // highlight_when_checked is set.
    QImage const& image = !bd->isEnabled()                        ? *disabled
                          : bd->underMouse() || show_checked ? *hover
                                                                  : *normal;
    const int w = bd->width();
    const int h = bd->height();
    if (bd->icon_fit) {
        QRect target(0, 0, w, h);
        if (bd->icon_fit_width > 0) {
            // The box keeps the button's proportions. For a 40x20 button with icon_fit_width 30,
            // fit_height = lround(20*30/40) = 15 and the target is (5, 3, 30, 15).
            const int fit_height = int(std::lround(double(h) * bd->icon_fit_width / w));
            target = QRect(w / 2 - bd->icon_fit_width / 2, h / 2 - fit_height / 2, bd->icon_fit_width, fit_height);
        }
        painter.drawImage(target, image);
    } else {
        // An x or y of -1 centres the image using the normal image's size. A 16-pixel icon in a
        // 40-pixel button gives left = 12.
        const int left = x == -1 ? (w - normal->width()) / 2 : x;
        const int top = y == -1 ? (h - normal->height()) / 2 : y;
        painter.drawImage(QPoint(left, top), image);
    }

    if (bd->draw_checked_frame && bd->isCheckable() && bd->isChecked()) {
        painter.setPen(QPen(QColor(129, 136, 133), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRect(0, 0, w, h));
    }
}

button_dark::icon_painter button_dark::img_highlighter::get_custom_paint_ex(int x, int y) const
{
    // The callback holds this, not a copy of the images.
    return [this, x, y](QPainter& painter, QPushButton* button) { paint(painter, button, x, y); };
}

} // namespace orv
