/*
 * Implements the click flash: each release shows a frame and starts a 200 ms single-shot timer
 * that calls deaktivate_highlight. Without a valid highlight_rect the frame is a 2-pixel
 * style-sheet border whose zero margin replaces the resting 2-pixel margin, so the button's size
 * does not change. With a valid one, paintEvent draws the frame on that rectangle while
 * highlighted is set.
 */
#include "orv/button.h"

#include "orv/style_rules.h"

#include <QPainter>
#include <QTimer>

namespace orv {

namespace {

QString resting_rules()
{
    return QStringLiteral("border:none;margin:2px 2px 2px 2px;");
}

QString highlight_rules()
{
    return QStringLiteral("margin:0px 0px 0px 0px;border:2px solid rgb(222,222,222);");
}

const QColor frame_color(222, 222, 222, 255);
constexpr int highlight_ms = 200;

} // namespace

button::button(QString const& text, QWidget* parent)
    : QPushButton(text, parent)
{
    QString rules = resting_rules();
    merge_style_rules(this, rules);
    setFocusPolicy(Qt::NoFocus);
}

button::button(QWidget* parent, QRect rect)
    : button(QString(), parent)
{
    // For example, a rect of (0,0)-(99,29) gives a frame from (4,4) to (100,30).
    highlight_rect = QRect(QPoint(rect.left() + 4, rect.top() + 4), QPoint(rect.right() + 1, rect.bottom() + 1));
}

button::~button() = default;

void button::deaktivate_highlight()
{
    if (!highlight_rect.isValid()) {
        QString rules = resting_rules();
        merge_style_rules(this, rules);
    }
    highlighted = false;
    update();
}

void button::mouseReleaseEvent(QMouseEvent*)
{
    if (!highlight_rect.isValid()) {
        QString rules = highlight_rules();
        merge_style_rules(this, rules);
    }
    QTimer::singleShot(highlight_ms, this, &button::deaktivate_highlight);
    highlighted = true;
    // The base release handling does not run; the press left the button
    // down, and it must not stay so.
    setDown(false);
    update();
    emit clicked(false);
    emit released();
    emit toggled(isChecked());
}

void button::paintEvent(QPaintEvent* event)
{
    QPushButton::paintEvent(event);
    // The painted frame appears only when a rectangle was given and a click flash is in progress.
    if (!highlight_rect.isValid() || !highlighted)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(frame_color, 2));
    painter.drawRect(highlight_rect);
}

} // namespace orv
