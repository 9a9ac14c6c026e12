/*
 * Builds button_dark's look as one style sheet. update_stylesheet puts it together from
 * sheet_template, the optional checked and pressed templates, the extra padding and the text
 * colour, and every setter calls it again. Icons are painted rather than set as Qt icons: the
 * set_*icon methods tint an img_highlighter and store in icon_paint a callback that picks the
 * checked, pressed or plain image from the button's state at each paint. The mouse handlers add
 * check-on-press, unchecking inside an exclusive group and the on_release, on_move and on_drop
 * callbacks. paintEvent draws the base button, then the icon, then custom_paint.
 */
#include "orv/button_dark.h"

#include <QButtonGroup>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMouseEvent>
#include <QPainter>

namespace orv {

namespace {

const char* const disabled_sheet = "QPushButton::disabled{color:rgba(129,136,133,50%);}";
// Disabled text takes the custom colour's red, green and blue at half opacity.
const char* const disabled_color_template = "QPushButton::disabled{color:rgba(%1,%2,%3,50%);}";
const char* const default_checked_template = "QPushButton::checked{border-style:none;border-width:3px;"
                                     "border-image:url(:/gui/button/%1_pressed.png) 3 stretch;}";
const char* const default_pressed_template = "QPushButton::pressed{border-style:none;border-width:3px;"
                                     "border-image:url(:/gui/button/%1_pressed.png) 3 stretch;}";
// One value fills both sides; for example, 6 gives "padding-left: 6px; padding-right: 6px;".
const char* const padding_template = "padding-left: %1px; padding-right: %1px;";

// %1 type, %2 text alignment, %3 extra rules.
QString build_sheet_template(bool with_padding)
{
    return QStringLiteral("QPushButton{color:rgb(198,213,210);border-style:none;border-width:3px;"
                          "border-image:url(:/gui/button/%1_normal.png) 3 stretch;text-align:%2;%3;"
                          "background:transparent;")
        + (with_padding ? QStringLiteral("padding: 0.25em 1em;") : QString())
        + QStringLiteral("}QPushButton::hover{color:#f0f0f0;}"
                         "QToolTip{border:1px solid rgb(99,99,99);background-image:none;"
                         "background-color:rgb(47,47,47);}");
}

} // namespace

// Read only by the constructor, so changing it affects only buttons built afterwards.
bool button_dark::enable_padding = true;

button_dark::button_dark(QWidget* parent)
    : button_dark(QString(), parent)
{
}

button_dark::button_dark(QString const& text, QWidget* parent)
    : QPushButton(text, parent)
    , sheet_template(build_sheet_template(enable_padding))
    , checked_template(QLatin1String(default_checked_template))
    , pressed_template(QLatin1String(default_pressed_template))
{
    update_stylesheet();
    setFocusPolicy(Qt::NoFocus);
}

button_dark::~button_dark() = default;

void button_dark::set_type(QString const& name)
{
    type = name;
    update_stylesheet();
}

void button_dark::set_text_align(QString const& align)
{
    text_align = align;
    update_stylesheet();
}

void button_dark::set_style(bool checked_frame, bool checked_sheet, bool highlight_checked, bool pressed_sheet)
{
    draw_checked_frame = checked_frame;
    use_checked_sheet = checked_sheet;
    highlight_when_checked = highlight_checked;
    use_pressed_sheet = pressed_sheet;
    update_stylesheet();
}

void button_dark::set_extra_padding(int pixels)
{
    extra_padding = pixels;
    update_stylesheet();
}

void button_dark::set_text_color(pixel_argb const& color)
{
    text_color = color;
    custom_text_color = true;
    update_stylesheet();
}

void button_dark::reset_text_color()
{
    custom_text_color = false;
    update_stylesheet();
}

// The checked and pressed templates are appended before the arg pass, so their %1 also receives
// the type. For example, type "dark" and align "left" give border images
// ":/gui/button/dark_normal.png" and "dark_pressed.png" and "text-align:left".
void button_dark::update_stylesheet()
{
    QString sheet = sheet_template;
    if (use_checked_sheet)
        sheet += checked_template;
    if (use_pressed_sheet)
        sheet += pressed_template;
    QString extra;
    if (extra_padding != 0)
        extra += QString::fromLatin1(padding_template).arg(extra_padding);
    if (custom_text_color) {
        // The alpha goes through unchanged, so the colour's own alpha value is what the sheet
        // uses.
        extra += QStringLiteral("color:rgba(%1,%2,%3,%4);")
                     .arg(text_color.r)
                     .arg(text_color.g)
                     .arg(text_color.b)
                     .arg(text_color.a);
    }
    // One pass, so that a "%" in the type or the alignment stays as it is.
    // QString::arg warns about a text without placeholders.
    if (sheet.contains(QLatin1String("%1")))
        sheet = sheet.arg(type, text_align, extra);
    // The disabled rule is appended after the arg pass, so its own numbers are never read as
    // placeholders.
    if (custom_text_color)
        sheet += QString::fromLatin1(disabled_color_template).arg(text_color.r).arg(text_color.g).arg(text_color.b);
    else
        sheet += QLatin1String(disabled_sheet);
    setStyleSheet(sheet);
}

// The colours are set before update, so the derived tints use them. set_path then takes the path
// and derives the images if the file exists.
void button_dark::set_icon_colors(img_highlighter& set, QString const& path, pixel_argb const& hover_color,
                                  pixel_argb const& normal_color)
{
    set.normal_color = normal_color;
    set.hover_color = hover_color;
    set.update();
    set.set_path(path);
}

void button_dark::set_icon(QString const& path, int x, int y, pixel_argb const& hover_color,
                           pixel_argb const& normal_color)
{
    set_icon_colors(icon, path, hover_color, normal_color);
    // Replaces any earlier checked or pressed switching with the plain icon alone.
    icon_paint = icon.get_custom_paint_ex(x, y);
    update();
}

void button_dark::set_checked_icon(QString const& path, int x, int y, pixel_argb const& hover_color,
                                   pixel_argb const& normal_color)
{
    set_icon_colors(checked_icon, path, hover_color, normal_color);
    // The checked icon shows the state; the checked border leaves the sheet
    // at its next rebuild.
    use_checked_sheet = false;
    // The checked or unchecked image is chosen at each paint from isChecked. A later set_icon
    // replaces this callback.
    icon_paint = [checked = checked_icon.get_custom_paint_ex(x, y),
                  unchecked = icon.get_custom_paint_ex(x, y)](QPainter& painter, QPushButton* button) {
        (button->isChecked() ? checked : unchecked)(painter, button);
    };
    update();
}

void button_dark::set_pressed_icon(QString const& path, int x, int y, pixel_argb const& hover_color,
                                   pixel_argb const& normal_color)
{
    set_icon_colors(pressed_icon, path, hover_color, normal_color);
    // The choice follows isDown, so the pressed image shows only while the button is held down.
    icon_paint = [pressed = pressed_icon.get_custom_paint_ex(x, y),
                  released = icon.get_custom_paint_ex(x, y)](QPainter& painter, QPushButton* button) {
        (button->isDown() ? pressed : released)(painter, button);
    };
    update();
}

void button_dark::set_multicolor_icon(QString const& path, int x, int y, pixel_argb const& hover_color,
                                      pixel_argb const& normal_color)
{
    // multicolor is set and the images derived again before set_icon loads the path with the given
    // colours.
    icon.multicolor = true;
    icon.update();
    set_icon(path, x, y, hover_color, normal_color);
}

void button_dark::set_multicolor_checked_icon(QString const& path, int x, int y, pixel_argb const& hover_color,
                                              pixel_argb const& normal_color)
{
    checked_icon.multicolor = true;
    checked_icon.update();
    set_checked_icon(path, x, y, hover_color, normal_color);
}

void button_dark::set_multicolor_pressed_icon(QString const& path, int x, int y, pixel_argb const& hover_color,
                                              pixel_argb const& normal_color)
{
    pressed_icon.multicolor = true;
    pressed_icon.update();
    set_pressed_icon(path, x, y, hover_color, normal_color);
}

void button_dark::adjust_width_to_icon(int left, int right)
{
    // For example, margins of 6 and 6 with a 20-pixel normal icon give a fixed width of 32.
    setFixedWidth(left + right + icon.width);
}

void button_dark::mousePressEvent(QMouseEvent* event)
{
    press_modifiers = event->modifiers();
    // These paths return before the base press handler, so the button does not go down for that
    // press. The right button flips the state and the left one checks.
    if (isCheckable() && toggle_on_press) {
        if (event->button() == Qt::RightButton) {
            setChecked(!isChecked());
            return;
        }
        if (event->button() == Qt::LeftButton) {
            setChecked(true);
            return;
        }
    }
    QPushButton::mousePressEvent(event);
}

void button_dark::mouseReleaseEvent(QMouseEvent* event)
{
    QButtonGroup* exclusive_group = group() && group()->exclusive() ? group() : nullptr;
    // Qt does not let the checked button of an exclusive group become unchecked. Exclusivity is
    // therefore switched off around the base release and setChecked(false), then switched back on.
    if (exclusive_group && uncheck_in_exclusive_group && exclusive_group->checkedButton() == this && isChecked()) {
        exclusive_group->setExclusive(false);
        QPushButton::mouseReleaseEvent(event);
        setChecked(false);
        exclusive_group->setExclusive(true);
        if (on_release)
            on_release(event);
        return;
    }

    // Together with the press handler, a left click keeps the button checked only while it is
    // held.
    if (isCheckable() && isChecked() && toggle_on_press && event->button() == Qt::LeftButton)
        setChecked(false);
    // on_release runs before the base release handler, so it comes before the clicked signal.
    if (on_release)
        on_release(event);
    // Clicked handlers still see the press's modifiers.
    QPushButton::mouseReleaseEvent(event);
    press_modifiers = Qt::NoModifier;
}

void button_dark::mouseMoveEvent(QMouseEvent* event)
{
    if (on_move)
        on_move(event);
    QPushButton::mouseMoveEvent(event);
}

void button_dark::paintEvent(QPaintEvent* event)
{
    // With paint_base off, only the icon and custom_paint are drawn.
    if (paint_base)
        QPushButton::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (icon_paint)
        icon_paint(painter, this);
    if (custom_paint)
        custom_paint(painter);
}

void button_dark::dragEnterEvent(QDragEnterEvent* event)
{
    // Accepts every drag that enters. Whether drops arrive at all depends on setAcceptDrops.
    event->acceptProposedAction();
}

void button_dark::dropEvent(QDropEvent* event)
{
    if (on_drop)
        on_drop(event);
    else
        QWidget::dropEvent(event);
}

} // namespace orv
