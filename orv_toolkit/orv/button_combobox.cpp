#include "orv/button_combobox.h"

#include <QEvent>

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
        place_popup();
        watch_window();
        popup.show();
    } else {
        popup.hide();
        QComboBox::hidePopup();
        update();
    }
    update();
}

void button_combobox::place_popup()
{
    // Bottom-left pixel of the combo box, as a screen position.
    popup.move(mapToGlobal(QPoint(0, height() - 1)));
}

// The popup is a window of its own: it learns from the combo box's window
// when that hides or moves.
void button_combobox::watch_window()
{
    QWidget* const current = window();
    if (watched_window == current)
        return;
    if (watched_window)
        watched_window->removeEventFilter(this);
    watched_window = current;
    current->installEventFilter(this);
}

bool button_combobox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == watched_window && popup.isVisible()) {
        switch (event->type()) {
        case QEvent::Hide:
            popup.hide();
            update();
            break;
        case QEvent::Move:
        case QEvent::Resize:
            place_popup();
            break;
        default:
            break;
        }
    }
    return QComboBox::eventFilter(watched, event);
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
