#pragma once

#include <QMainWindow>

namespace orv {

// The toolkit's main-window base class.
class main_window : public QMainWindow
{
    Q_OBJECT
public:
    explicit main_window(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags())
        : QMainWindow(parent, flags)
    {
    }
};

} // namespace orv
