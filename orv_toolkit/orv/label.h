#pragma once

#include <QLabel>

#include <functional>

class QPainter;

namespace orv {

// A transparent label that a callback can paint instead of its text.
class label : public QLabel
{
public:
    explicit label(const QString& text, QWidget* parent = nullptr);

    // When set, paints the label in place of its text or pixmap.
    std::function<void(QPainter&)> painter;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A label that emits clicked() on a left press and, with hover, shows a
// pointing hand and underlines itself while the mouse is over it.
class clickable_label : public QLabel
{
    Q_OBJECT
public:
    clickable_label(const QString& text, bool hover, QWidget* parent = nullptr);

    void apply_style(bool underline);

    const bool hover;
    Qt::KeyboardModifiers press_modifiers;

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
};

} // namespace orv
