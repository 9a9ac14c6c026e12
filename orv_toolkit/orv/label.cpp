/*
 * Two QLabel variants. label hands its painting to an optional callback. clickable_label emits
 * clicked on a left press and, when hover is on, rewrites its style sheet on enter and leave to
 * underline itself. Both carry a dark tooltip style in their sheets.
 */
#include "orv/label.h"

#include <QMouseEvent>
#include <QPainter>

namespace orv {

label::label(const QString& text, QWidget* parent)
    : QLabel(text, parent)
{
    setStyleSheet(QStringLiteral("QLabel{background:transparent;}QToolTip{border:1px solid rgb(99,99,99);"
                                 "background-image:none;background:rgb(47,47,47);}"));
}

void label::paintEvent(QPaintEvent* event)
{
    // Without a callback the usual QLabel painting runs. With one, QLabel draws nothing, and the
    // callback gets a painter already opened on this widget.
    if (!painter) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter p(this);
    painter(p);
}

clickable_label::clickable_label(const QString& text, bool hover, QWidget* parent)
    : QLabel(text, parent)
    , hover(hover)
{
    if (hover) {
        setMouseTracking(true);
        setCursor(Qt::PointingHandCursor);
    }
    // Applied once at construction, so that a label without hover still gets the tooltip rules.
    apply_style(false);
}

void clickable_label::apply_style(bool underline)
{
    // Replaces the whole style sheet, which is why the tooltip rules are repeated on every call.
    setStyleSheet(QStringLiteral("QLabel { text-decoration: %1; }QToolTip { border:1px solid rgb(99,99,99);"
                                 "background-image:none;background-color:rgb(47,47,47); }")
                      .arg(underline ? QStringLiteral("underline") : QStringLiteral("none")));
}

void clickable_label::mousePressEvent(QMouseEvent* event)
{
    // Modifiers are recorded for any button, before clicked is emitted, so a directly connected
    // slot reads the keys held at this press. They are reset on release.
    press_modifiers = event->modifiers();
    if (event->button() == Qt::LeftButton)
        emit clicked();
}

void clickable_label::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    press_modifiers = Qt::NoModifier;
}

void clickable_label::enterEvent(QEvent* event)
{
    QLabel::enterEvent(event);
    if (hover)
        apply_style(true);
}

void clickable_label::leaveEvent(QEvent* event)
{
    QLabel::leaveEvent(event);
    if (hover)
        apply_style(false);
}

} // namespace orv
