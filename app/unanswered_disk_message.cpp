/*
 * Attaches to a progress dialog a helper that appends a paragraph about the unanswered disk below
 * the dialog's own label while orv::unanswered_disk_notice names a photo. Changes of the notice,
 * the dialog's Show event and a one-second timer all lead to show(). The first time show() writes,
 * it saves the label and size, then it sets the saved label plus the text of message_for(). An
 * empty photo leads to take_back(), which restores both and stops the timer.
 */
#include "app/unanswered_disk_message.h"

#include "exiftool/unanswered_disk_notice.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFontMetrics>
#include <QProgressDialog>
#include <QTimer>

namespace {

// The longest a photo's path is shown, in pixels; a longer one loses its
// middle, so that the dialog stays on the screen.
constexpr int widest_path = 520;

// How often the time that ExifTool has not answered for is told anew.
constexpr int exiftool_time_refresh_ms = 1000;

QString message_for(const QProgressDialog& dialog, const QString& photo, int wait_limit_s)
{
    // Elided in the middle in the dialog's own font, so both the start of the path and the file
    // name stay.
    const QString path = dialog.fontMetrics().elidedText(QDir::toNativeSeparators(photo), Qt::ElideMiddle,
                                                         widest_path);
    const auto& notice = orv::unanswered_disk_notice::instance();
    if (notice.by_exiftool())
        return QCoreApplication::translate("unanswered_disk_message",
                                           "ExifTool has not answered about this file for %n second(s):\n%1\n"
                                           "Datewell waits for its answer up to %2 seconds in all.\n"
                                           "Ctrl+Q or closing the window quits now.",
                                           nullptr, notice.held_for_s())
            .arg(path)
            .arg(wait_limit_s);
    // Without a limit: a folder is listed for as long as its disk takes.
    if (wait_limit_s <= 0)
        return QCoreApplication::translate("unanswered_disk_message",
                                           "The disk that holds this file does not answer:\n%1\n"
                                           "Datewell waits for it.\n"
                                           "Ctrl+Q or closing the window quits now.")
            .arg(path);
    // Here %n is the limit, so the plural form follows wait_limit_s; %1 is the path.
    return QCoreApplication::translate("unanswered_disk_message",
                                       "The disk that holds this file does not answer:\n%1\n"
                                       "Datewell waits for it up to %n second(s) in all.\n"
                                       "Ctrl+Q or closing the window quits now.",
                                       nullptr, wait_limit_s)
        .arg(path);
}

class unanswered_disk_message : public QObject
{
public:
    explicit unanswered_disk_message(QProgressDialog* dialog)
        : QObject(dialog)
        , dialog(dialog)
    {
        // Every change of the notice goes to show(); an empty photo there takes the paragraph
        // back.
        connect(&orv::unanswered_disk_notice::instance(), &orv::unanswered_disk_notice::changed, this,
                &unanswered_disk_message::show);
        // Needed because show() does nothing while the dialog is hidden: the Show event catches up
        // on a notice raised before.
        dialog->installEventFilter(this);
        // The seconds that ExifTool has not answered for go on counting.
        refresh.setInterval(exiftool_time_refresh_ms);
        connect(&refresh, &QTimer::timeout, this, [this] {
            const auto& notice = orv::unanswered_disk_notice::instance();
            // Only ExifTool's text counts seconds, so a disk's text is not rewritten on each tick.
            if (showing && notice.by_exiftool())
                show(notice.photo());
        });
    }

protected:
    // A dialog shown while the notice stands tells it at once.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == dialog && event->type() == QEvent::Show) {
            // Queued, so show() runs after the Show event has been handled rather than inside it.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    const QString photo = orv::unanswered_disk_notice::instance().photo();
                    if (!photo.isEmpty())
                        show(photo);
                },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void show(const QString& photo)
    {
        if (photo.isEmpty()) {
            take_back();
            return;
        }
        if (!dialog->isVisible())
            return;
        // Only the first show() saves, so later refreshes never take the extended label for the
        // dialog's own.
        if (!showing) {
            own_text = dialog->labelText();
            own_size = dialog->size();
            showing = true;
        }
        dialog->setLabelText(own_text + QStringLiteral("\n\n")
                             + message_for(*dialog, photo, orv::unanswered_disk_notice::instance().wait_limit_s()));
        // At least the saved size in each direction, grown when the longer label needs more room.
        dialog->setFixedSize(own_size.expandedTo(dialog->sizeHint()));
        refresh.start();
    }

    void take_back()
    {
        // Nothing to restore when show() never saved, as when the photo cleared while the dialog
        // was hidden.
        if (!showing)
            return;
        showing = false;
        refresh.stop();
        dialog->setLabelText(own_text);
        dialog->setFixedSize(own_size);
    }

    QProgressDialog* dialog;
    QTimer refresh;
    bool showing = false;
    QString own_text;
    QSize own_size;
};

} // namespace

void show_unanswered_disk_in(QProgressDialog* dialog)
{
    new unanswered_disk_message(dialog);
}
