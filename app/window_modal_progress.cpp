#include "app/window_modal_progress.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QProgressDialog>

namespace {

// Swallows what would hide a progress dialog before its work is done, and
// hands its window the keys that reach it once it is hidden.
class keep_progress_open : public QObject
{
public:
    explicit keep_progress_open(QProgressDialog* dialog)
        : QObject(dialog)
        , dialog(dialog)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (pass_on_keys_while_hidden(event))
            return true;
        if (event->type() == QEvent::Close) {
            event->ignore();
            return true;
        }
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            return true;
        return QObject::eventFilter(watched, event);
    }

private:
    // A dialog shown for a moment only (a load with nothing to read) may be
    // gone before the window manager, which had made it the active window,
    // hands it the keyboard; the keyboard then stays with the hidden dialog
    // until the user switches windows. Its keys go to its window instead,
    // which Qt then counts as the active one again.
    bool pass_on_keys_while_hidden(QEvent* event) const
    {
        if ((event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) || dialog->isVisible()
            || !dialog->parentWidget())
            return false;
        QWidget* window = dialog->parentWidget()->window();
        if (!window->isVisible())
            return false;
        QApplication::setActiveWindow(window);
        QKeyEvent key(*static_cast<QKeyEvent*>(event));
        QCoreApplication::sendEvent(window->focusWidget() ? window->focusWidget() : window, &key);
        return true;
    }

    QProgressDialog* dialog;
};

} // namespace

void make_window_modal(QProgressDialog* dialog)
{
    dialog->setWindowModality(Qt::WindowModal);
    dialog->installEventFilter(new keep_progress_open(dialog));
}
