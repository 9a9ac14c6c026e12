#pragma once

#include <QComboBox>
#include <QPainter>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace orv {

// A combo box drawn entirely by its paint callback that opens a popup widget
// of its own under itself instead of the item list. The owner fills popup
// (give it a layout and widgets) and paint.
class button_combobox : public QComboBox
{
    Q_OBJECT
public:
    explicit button_combobox(QWidget* parent = nullptr);
    ~button_combobox() override;

    // Draws the whole combo box; nothing is drawn without it.
    std::function<void(QPainter&)> paint;
    // Kept for the owner.
    QString text;
    // The next showPopup only clears this flag and repaints.
    bool skip_next_popup = false;
    // The own popup: a frameless window that stays on top and takes no focus.
    // It hides when the combo box's window hides and follows it when it moves.
    QWidget popup;

    // Toggles the own popup.
    void showPopup() override;

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Puts the popup under the combo box's bottom-left pixel.
    void place_popup();
    void watch_window();

    QPointer<QWidget> watched_window;
};

} // namespace orv
