#include "app/quit_while_disk_waits.h"

#include "app/quit_request.h"

#include "exiftool/exiftool.h"
#include "exiftool/unanswered_disk_notice.h"
#include "orv/message_box.h"

#include <QCoreApplication>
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
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &quit_roads::tell_what_was_left);
    }
    ~quit_roads() override { QWindowSystemInterfacePrivate::removeWindowSystemEventhandler(this); }

    bool sendEvent(QWindowSystemInterfacePrivate::WindowSystemEvent* event) override
    {
        if (orv::unanswered_disk_notice::instance().standing() && asks_to_quit(*event)) {
            asked_in_window = true;
            request_quit();
            return true;
        }
        return QWindowSystemEventHandler::sendEvent(event);
    }

private:
    // A quit the user asked for in the window leaves the user there to tell
    // what a file cut off by it holds; a termination signal (logout, kill)
    // leaves nobody, and a box would only hold the end up: the log says it
    // then.
    void tell_what_was_left()
    {
        if (!asked_in_window)
            return;
        asked_in_window = false;
        const QStringList left = orv::exiftool::take_what_a_quit_left();
        if (left.isEmpty())
            return;
        orv::message_box::warning(
            main_window, QCoreApplication::translate("quit_while_disk_waits", "Datewell quit"),
            QCoreApplication::translate("quit_while_disk_waits",
                                        "Datewell quit while a disk did not answer. What each of these files "
                                        "holds, and what to do once the disk answers again:")
                + QStringLiteral("\n\n") + left.join(QStringLiteral("\n\n")));
    }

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
    bool asked_in_window = false;
};

} // namespace

void quit_while_disk_waits(QWidget* main_window)
{
    new quit_roads(main_window);
}
