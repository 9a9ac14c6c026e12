#include "orv/button_combobox.h"

namespace orv {

button_combobox::button_combobox(QWidget* parent)
    : QComboBox(parent)
{
    // A window of its own rather than a child of this combo box's window:
    // the popup belongs to this object, and no other widget may delete it.
    popup.setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
    popup.setAttribute(Qt::WA_ShowWithoutActivating);
}

button_combobox::~button_combobox() = default;

void button_combobox::showPopup()
{
    QComboBox::showPopup();
    if (skip_next_popup) {
        skip_next_popup = false;
        update();
        return;
    }
    if (popup.isHidden()) {
        // Bottom-left pixel of the combo box, as a screen position.
        popup.move(mapToGlobal(QPoint(0, height() - 1)));
        popup.show();
    } else {
        popup.hide();
        QComboBox::hidePopup();
        update();
    }
    update();
}

void button_combobox::mousePressEvent(QMouseEvent* event)
{
    QComboBox::mousePressEvent(event);
    emit clicked();
    update();
}

void button_combobox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (paint)
        paint(painter);
}

} // namespace orv
