/*
 * Helpers for tests that quit while work is blocked: they find the visible progress dialog, send
 * quit requests through the window system's queue, make and load dated photos, and watch the
 * dialog's text. message_watch polls every 10 ms until the shown dialog's label contains both the
 * message and the cleaned, native-separator path. It then stops, saves the label and calls seen
 * once.
 */
#include "support/quit_in_window.h"

#include "app/quit_request.h"
#include "support/main_window_driver.h"
#include "support/test_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProgressDialog>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

namespace test_support {

const QString disk_message = QStringLiteral("The disk that holds this file does not answer");
const QString exiftool_message = QStringLiteral("ExifTool has not answered about this file for");
const QString original_time = QStringLiteral("2019:07:05 14:03:59");
const QString shifted_time = QStringLiteral("2019:07:05 15:03:59");

QProgressDialog* shown_progress(QWidget* window)
{
    // Hidden progress dialogs stay children of the window, so only the first visible one is
    // returned.
    for (auto* dialog : window->findChildren<QProgressDialog*>()) {
        if (dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

void ask_to_quit(quit_road road, QWidget* main_window, QProgressDialog* progress)
{
    switch (road) {
    case quit_road::ctrl_q:
        // Press and release both go to the progress dialog's own window, so for ctrl_q and
        // progress_close, progress must be non-null with a native window; window_close does not
        // use progress at all.
        QWindowSystemInterface::handleKeyEvent(progress->windowHandle(), QEvent::KeyPress, Qt::Key_Q,
                                               Qt::ControlModifier);
        QWindowSystemInterface::handleKeyEvent(progress->windowHandle(), QEvent::KeyRelease, Qt::Key_Q,
                                               Qt::ControlModifier);
        break;
    case quit_road::progress_close:
        QWindowSystemInterface::handleCloseEvent(progress->windowHandle());
        break;
    case quit_road::window_close:
        QWindowSystemInterface::handleCloseEvent(main_window->windowHandle());
        break;
    }
}

void finish_quit()
{
    // The quit is queued before exec, so exec first handles the events already pending and then
    // returns.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    qApp->exec();
    forget_quit_request();
}

QStringList dated_photos(const QString& folder, const QString& behind)
{
    // One photo made and dated, copied three times: one ExifTool run.
    const QDir made_in(behind.isEmpty() ? folder : behind);
    // The original and its copies are all made in made_in, but the returned paths are always in
    // folder, whatever behind is.
    const QString first = made_in.filePath(QStringLiteral("photo0.jpg"));
    if (!test_files::write_jpeg(first)
        || !test_files::tag_write_error(first, {QStringLiteral("-ExifIFD:DateTimeOriginal=") + original_time})
                .isEmpty())
        return {};
    QStringList files;
    for (int i = 0; i < 4; ++i) {
        const QString name = QStringLiteral("photo%1.jpg").arg(i);
        // Index 0 is the original itself, so only 1 to 3 are copied.
        if (i > 0 && !QFile::copy(first, made_in.filePath(name)))
            return {};
        files << QDir(folder).filePath(name);
    }
    return files;
}

QStringList loaded(main_window_driver& driver, const QStringList& files)
{
    if (files.isEmpty())
        return {};
    driver.load(files);
    driver.type_offset("hour", "1");
    // Any row count other than one row per file counts as failure.
    return driver.rows().size() == files.size() ? files : QStringList();
}

message_watch::message_watch(QWidget* window, const QString& file, std::function<void(QProgressDialog*)> seen,
                             const QString& message)
    : window(window)
    , file(QDir::toNativeSeparators(QDir::cleanPath(file)))
    , message(message)
    , seen(std::move(seen))
{
    timer.setInterval(10);
    connect(&timer, &QTimer::timeout, this, &message_watch::check);
    timer.start();
}

void message_watch::check()
{
    QProgressDialog* progress = shown_progress(window);
    if (!progress || !progress->labelText().contains(message) || !progress->labelText().contains(file))
        return;
    timer.stop();
    // The label is saved before seen runs, so text keeps what was shown even if seen changes the
    // dialog.
    text = progress->labelText();
    seen(progress);
}

} // namespace test_support
