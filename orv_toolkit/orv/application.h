#pragma once

#include <QApplication>
#include <QPointer>

namespace orv {

// The application object. It knows the one main window and offers every event
// that reaches the application object itself (open-file requests among them)
// to that window while it is visible.
template <typename T>
class application : public QApplication
{
public:
    application(int& argc, char** argv)
        : QApplication(argc, argv)
    {
    }
    ~application() override = default;

    // Not owned; reads as null once the window is destroyed.
    QPointer<T> main_window;

    bool event(QEvent* e) override
    {
        const bool handled = QApplication::event(e);
        if (main_window && main_window->isVisible()) {
            // QWidget::event is protected; QObject's is public and virtual.
            QObject* window = main_window.data();
            return window->event(e);
        }
        return handled;
    }
};

} // namespace orv
