#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

class QProgressDialog;
class QWidget;
class main_window_driver;

// For tests that quit the window while a disk or ExifTool does not answer,
// as a user does: the progress dialog's message, the roads to quit, and
// dated photos to work on.
namespace test_support {

// What the progress dialog says of a disk that does not answer, and of
// ExifTool that has not answered.
extern const QString disk_message;
extern const QString exiftool_message;

// The recording time the photos are made with, and the one an hour later.
extern const QString original_time;
extern const QString shifted_time;

// The window's progress dialog that is shown; null when none is.
QProgressDialog* shown_progress(QWidget* window);

// How the user asks to quit, each given to the window system's queue, as a
// real keyboard or window manager gives it: a wait that keeps user input
// back keeps these back too.
enum class quit_road { ctrl_q, progress_close, window_close };
void ask_to_quit(quit_road road, QWidget* main_window, QProgressDialog* progress);

// Runs the event loop once more for the quit the test asked for, so that the
// application's quit hooks run, and forgets the request.
void finish_quit();

// Four photos dated `original_time` in `folder` ("photo0.jpg"...; made
// `behind` it when given, as behind a FUSE disk); their paths in `folder`.
// Empty when they could not be made.
QStringList dated_photos(const QString& folder, const QString& behind = QString());
// `files`, loaded into the window with an hour entered as the offset; empty
// when they could not be.
QStringList loaded(main_window_driver& driver, const QStringList& files);

// Runs `seen` once with the shown progress dialog as soon as it says
// `message` and names `file`.
class message_watch : public QObject
{
public:
    message_watch(QWidget* window, const QString& file, std::function<void(QProgressDialog*)> seen,
                  const QString& message = disk_message);
    QString text; // the dialog's text when the message was seen; empty until then

private:
    void check();

    QWidget* window;
    QString file;
    QString message;
    std::function<void(QProgressDialog*)> seen;
    QTimer timer;
};

} // namespace test_support
