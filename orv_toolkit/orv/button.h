#pragma once

#include <QPushButton>
#include <QRect>

namespace orv {

// A plain push button that flashes a light frame for 200 ms after each
// click. Without a frame rectangle the frame comes from its style sheet;
// with one it is painted on that rectangle.
class button : public QPushButton
{
    Q_OBJECT
public:
    explicit button(QString const& text, QWidget* parent = nullptr);
    // Paints the frame on the corners (left + 4, top + 4) and
    // (right + 1, bottom + 1) of rect.
    explicit button(QWidget* parent = nullptr, QRect rect = QRect());
    ~button() override;

    bool highlighted = false;
    // While not valid, the style sheet shows the frame.
    QRect highlight_rect;

public slots:
    // Ends the click frame.
    void deaktivate_highlight();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

} // namespace orv
