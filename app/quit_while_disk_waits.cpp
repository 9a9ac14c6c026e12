#include "app/quit_while_disk_waits.h"

#include "app/quit_request.h"

#include "exiftool/unanswered_disk_notice.h"

#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface_p.h>

namespace {

// Sees the window system's events before Qt hands them out, where the close
// of a window blocked by a modal dialog still exists.
class quit_roads : public QObject, public QWindowSystemEventHandler
{
public:
    explicit quit_roads(QWidget* main_window)
        : QObject(main_window)
        , main_window(main_window)
    {
        QWindowSystemInterfacePrivate::installWindowSystemEventHandler(this);
    }
    ~quit_roads() override { QWindowSystemInterfacePrivate::removeWindowSystemEventhandler(this); }

    bool sendEvent(QWindowSystemInterfacePrivate::WindowSystemEvent* event) override
    {
        if (orv::unanswered_disk_notice::instance().standing() && asks_to_quit(*event)) {
            request_quit();
            return true;
        }
        return QWindowSystemEventHandler::sendEvent(event);
    }

private:
    bool asks_to_quit(const QWindowSystemInterfacePrivate::WindowSystemEvent& event) const
    {
        using system = QWindowSystemInterfacePrivate;
        if (event.type == system::Close)
            return is_ours(static_cast<const system::CloseEvent&>(event).window);
        if (event.type != system::Key)
            return false;
        const auto& key = static_cast<const system::KeyEvent&>(event);
        return key.keyType == QEvent::KeyPress && key.key == Qt::Key_Q
            && (key.modifiers & ~Qt::KeypadModifier) == Qt::ControlModifier;
    }

    // The main window and the dialogs over it.
    bool is_ours(const QWindow* window) const
    {
        const QWindow* main = main_window ? main_window->windowHandle() : nullptr;
        return main && window && (window == main || window->transientParent() == main);
    }

    QPointer<QWidget> main_window;
};

} // namespace

void quit_while_disk_waits(QWidget* main_window)
{
    new quit_roads(main_window);
}
