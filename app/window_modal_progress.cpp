#include "app/window_modal_progress.h"

#include <QEvent>
#include <QKeyEvent>
#include <QProgressDialog>

namespace {

// Swallows what would hide a progress dialog before its work is done.
class keep_progress_open : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Close) {
            event->ignore();
            return true;
        }
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            return true;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void make_window_modal(QProgressDialog* dialog)
{
    dialog->setWindowModality(Qt::WindowModal);
    dialog->installEventFilter(new keep_progress_open(dialog));
}
