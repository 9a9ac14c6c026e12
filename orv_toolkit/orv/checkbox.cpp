/*
 * Builds a check box's whole look from Qt style sheets: base_sheet supplies the common rules and
 * init appends one of four indicator templates. checkbox_flat replaces the sheet with one whose
 * indicator is invisible but reserves the width of the images. Its paintEvent then draws the
 * chosen image over that space at the size image_size works out from the checked image.
 */
#include "orv/checkbox.h"

#include <QPainter>

namespace orv {

namespace {

QString default_image_indicator()
{
    return QStringLiteral(
        "QCheckBox::indicator:enabled:unchecked{image:url(:/gui/checkbox/unchecked.png);}"
        "QCheckBox::indicator:enabled:checked{image:url(:/gui/checkbox/checked.png);}"
        "QCheckBox::indicator:!enabled:unchecked{image:url(:/gui/checkbox/disabled_unchecked.png);}"
        "QCheckBox::indicator:!enabled:checked{image:url(:/gui/checkbox/disabled_checked.png);}");
}

QString coloured_square_indicator()
{
    // The placeholders start at %2. Each arg call replaces the lowest number left, so init's four
    // calls fill %2..%5 with red, green, blue and alpha, and both states get the same colour. The
    // checked rule's 10 px plus a 3 px border on each side makes 16 px, the same as the unchecked
    // rule's 14 px plus 1 px on each side, so the box keeps its outer size.
    return QStringLiteral(
        "QCheckBox::indicator:unchecked{background-color:rgba(%2,%3,%4,%5);border:1px solid "
        "rgb(99,99,99);width:14px;height:14px;}"
        "QCheckBox::indicator:checked{background-color:rgba(%2,%3,%4,%5);border:3px solid "
        "rgb(255,255,255);width:10px;height:10px;}");
}

QString one_image_indicator()
{
    // Only the checked states use the caller's image; the unchecked states keep the toolkit's
    // images.
    return QStringLiteral(
        "QCheckBox::indicator:enabled:unchecked{image:url(:/gui/checkbox/unchecked.png);}"
        "QCheckBox::indicator:enabled:checked{image:url(%2);border:3px solid "
        "rgb(255,255,255);width:10px;height:10px;}"
        "QCheckBox::indicator:!enabled:unchecked{image:url(:/gui/checkbox/disabled_unchecked.png);}"
        "QCheckBox::indicator:!enabled:checked{image:url(%2);border:3px solid "
        "rgb(255,255,255);width:10px;height:10px;}");
}

QString two_image_indicator()
{
    // arg(checked, unchecked) puts the checked image at %2 and the unchecked image at %3. Enabled
    // and disabled states look the same.
    return QStringLiteral(
        "QCheckBox::indicator:enabled:unchecked{image:url(%3);border:1px solid "
        "rgb(99,99,99);width:14px;height:14px;}"
        "QCheckBox::indicator:enabled:checked{image:url(%2);border:3px solid "
        "rgb(255,255,255);width:10px;height:10px;}"
        "QCheckBox::indicator:!enabled:unchecked{image:url(%3);border:1px solid "
        "rgb(99,99,99);width:14px;height:14px;}"
        "QCheckBox::indicator:!enabled:checked{image:url(%2);border:3px solid "
        "rgb(255,255,255);width:10px;height:10px;}");
}

// Flat images are drawn 14 px high, and their width is capped at 9999.
constexpr int flat_image_height = 14;
constexpr double flat_image_max_width = 9999;

} // namespace

checkbox::checkbox(QString const& text, QWidget* parent, bool checked)
    : QCheckBox(text, parent)
{
    // Transparent black selects the toolkit's image indicator, with 4 px between the indicator and
    // the text.
    init(4, QColor(0, 0, 0, 0), QString(), QString(), default_text_color());
    setChecked(checked);
}

checkbox::~checkbox() = default;

QString checkbox::base_sheet(int spacing, QColor const& text_color)
{
    return QStringLiteral("QCheckBox{spacing:%1px;color:rgb(%2,%3,%4);background:transparent;margin: 2px 0px 2px "
                          "2px;}QToolTip{border:1px solid rgb(99,99,99);background-image:none;background-color:rgb("
                          "47,47,47);}")
        .arg(spacing)
        .arg(text_color.red())
        .arg(text_color.green())
        .arg(text_color.blue());
}

void checkbox::init(int spacing, QColor const& indicator_color, QString const& checked_image,
                    QString const& unchecked_image, QColor const& text_color)
{
    QString sheet = base_sheet(spacing, text_color);
    if (checked_image.isEmpty()) {
        // Only exactly rgba(0,0,0,0) counts as no colour. Any other colour, including another
        // fully transparent one, gets the coloured square.
        if (indicator_color == QColor(0, 0, 0, 0)) {
            sheet += default_image_indicator();
        } else {
            sheet += coloured_square_indicator()
                         .arg(indicator_color.red())
                         .arg(indicator_color.green())
                         .arg(indicator_color.blue())
                         .arg(indicator_color.alpha());
        }
    } else if (!unchecked_image.isEmpty()) {
        sheet += two_image_indicator().arg(checked_image, unchecked_image);
    } else {
        sheet += one_image_indicator().arg(checked_image);
    }
    setStyleSheet(sheet);
}

checkbox_flat::checkbox_flat(QString const& text, QWidget* parent, bool checked)
    : checkbox_flat(text, parent, checked, QImage(QStringLiteral(":/gui/checkbox/checked.png")),
                    QImage(QStringLiteral(":/gui/checkbox/unchecked.png")),
                    QImage(QStringLiteral(":/gui/checkbox/disabled_unchecked.png")))
{
}

checkbox_flat::checkbox_flat(QString const& text, QWidget* parent, bool checked, QImage const& checked_image,
                             QImage const& unchecked_image, QImage const& disabled_image)
    : checkbox(text, parent, checked)
{
    // This replaces the sheet that the base constructor's init set.
    set_images(checked_image, unchecked_image, disabled_image);
}

checkbox_flat::~checkbox_flat() = default;

void checkbox_flat::set_images(QImage const& checked_image, QImage const& unchecked_image,
                               QImage const& disabled_image)
{
    image_checked = checked_image;
    image_unchecked = unchecked_image;
    image_disabled = disabled_image;
    // The indicator Qt draws stays invisible and only keeps the room the
    // images take beside the text.
    setStyleSheet(base_sheet(4, default_text_color())
                  + QStringLiteral("QCheckBox::indicator{image:none;border:none;background:transparent;"
                                   "width:%1px;height:%2px;}")
                        .arg(image_size().width())
                        .arg(flat_image_height));
    // Repaints so the new images appear without waiting for another event.
    update();
}

QSize checkbox_flat::image_size() const
{
    // A null checked image gives an empty size. The indicator then reserves no width and
    // paintEvent draws nothing.
    if (image_checked.isNull())
        return {};
    // The checked image decides the size for all three images. A 28x14 image gives ratio 2, so
    // 28x14. A 1500x2 image gives ratio 750, and 750*14 = 10500 is above the cap, so the size is
    // 9999 x int(9999/750) = 9999x13.
    const double ratio = double(image_checked.width()) / image_checked.height();
    if (ratio * flat_image_height <= flat_image_max_width)
        return {static_cast<int>(ratio * flat_image_height), flat_image_height};
    return {static_cast<int>(flat_image_max_width), static_cast<int>(flat_image_max_width / ratio)};
}

void checkbox_flat::paintEvent(QPaintEvent* event)
{
    // The base class paints the text and the invisible indicator first; the image goes on top.
    checkbox::paintEvent(event);
    const QSize size = image_size();
    if (size.isEmpty())
        return;

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Disabled wins over the checked state.
    const QImage& image = !isEnabled() ? image_disabled : isChecked() ? image_checked : image_unchecked;
    // The image sits at the left edge, vertically centred: a 22-pixel-high box and a 14-pixel
    // image give top = 4.
    const QRect target(0, height() / 2 - size.height() / 2, size.width(), size.height());
    // The whole source image is scaled into the target rectangle.
    painter.drawImage(target, image, image.rect());
}

} // namespace orv
