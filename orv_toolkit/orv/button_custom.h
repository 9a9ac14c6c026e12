#pragma once

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QPainter>
#include <QPushButton>

#include <functional>

namespace orv {

// A push button painted entirely by its painter callback (nothing at all
// without one, yet still clickable) that can hand drops to a callback.
// Accepting drops stays the owner's choice (setAcceptDrops).
class button_custom : public QPushButton
{
    Q_OBJECT
public:
    using QPushButton::QPushButton;
    ~button_custom() override = default;

    std::function<void(QPainter&)> painter;
    std::function<void(QDropEvent*)> on_drop;

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!painter)
            return;
        QPainter p(this);
        painter(p);
    }

    void dragEnterEvent(QDragEnterEvent* event) override { event->acceptProposedAction(); }

    void dropEvent(QDropEvent* event) override
    {
        if (on_drop)
            on_drop(event);
        else
            QWidget::dropEvent(event);
    }
};

} // namespace orv
