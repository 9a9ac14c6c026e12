// A disk that stops answering in the middle of a fix or an undo: within
// seconds the progress dialog names the photo and says how to quit, and
// Ctrl+Q or closing a window, given as the window system gives them, then
// quits within seconds, as a termination signal does; a disk that answers
// again lets the work go on.
#include "app/quit_request.h"
#include "app/termination_signals.h"
#include "support/child_process.h"
#include "support/exiftool_reader.h"
#include "support/message_capture.h"
#include "support/test_files.h"
#include "support/unanswering_disk.h"
#include "support/window_test_fixture.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProgressDialog>
#include <QTimer>
#include <QUrl>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include <functional>

namespace {

const QString original_time = QStringLiteral("2019:07:05 14:03:59");
const QString shifted_time = QStringLiteral("2019:07:05 15:03:59");
const QString disk_message = QStringLiteral("does not answer");

QString recording_time_in(const QString& path)
{
    return exiftool_reader::value(path, QStringLiteral("ExifIFD:DateTimeOriginal"));
}

// The window's progress dialog that is shown; null when none is.
QProgressDialog* shown_progress(QWidget* window)
{
    for (auto* dialog : window->findChildren<QProgressDialog*>()) {
        if (dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

// How the user asks to quit, each given to the window system's queue, as a
// real keyboard or window manager gives it: a wait that keeps user input
// back keeps these back too.
enum class quit_road { ctrl_q, progress_close, window_close };

void ask_to_quit(quit_road road, QWidget* main_window, QProgressDialog* progress)
{
    switch (road) {
    case quit_road::ctrl_q:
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

// Runs `seen` once with the shown progress dialog as soon as it tells of a
// disk that does not answer.
class message_watch : public QObject
{
public:
    message_watch(QWidget* window, std::function<void(QProgressDialog*)> seen)
        : window(window)
        , seen(std::move(seen))
    {
        timer.setInterval(10);
        connect(&timer, &QTimer::timeout, this, &message_watch::check);
        timer.start();
    }
    QString text; // the dialog's text when the message was seen; empty until then

private:
    void check()
    {
        QProgressDialog* progress = shown_progress(window);
        if (!progress || !progress->labelText().contains(disk_message))
            return;
        timer.stop();
        text = progress->labelText();
        seen(progress);
    }

    QWidget* window;
    std::function<void(QProgressDialog*)> seen;
    QTimer timer;
};

} // namespace

Q_DECLARE_METATYPE(quit_road)

class tst_window_disk_quit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void quit_while_the_disk_does_not_answer_data();
    void quit_while_the_disk_does_not_answer();
    void quit_while_a_folders_disk_does_not_answer_data();
    void quit_while_a_folders_disk_does_not_answer();
    void the_work_goes_on_once_the_disk_answers();
    void quit_while_the_copy_into_place_does_not_answer();

private:
    // Four dated photos on `disk`, not loaded; their paths through it. Empty
    // when they could not be made.
    QStringList photos_on(const test_support::unanswering_disk& disk);
    // The same, loaded, with an hour entered as the offset.
    QStringList loaded_photos(const test_support::unanswering_disk& disk);
    void finish_quit();

    std::unique_ptr<main_window_driver> driver;
};

void tst_window_disk_quit::initTestCase()
{
    quit_on_termination_signals(*QCoreApplication::instance());
}

void tst_window_disk_quit::init()
{
    driver = std::make_unique<main_window_driver>();
}

void tst_window_disk_quit::cleanup()
{
    if (quit_requested())
        finish_quit();
    driver.reset();
}

void tst_window_disk_quit::finish_quit()
{
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    qApp->exec();
    forget_quit_request();
}

QStringList tst_window_disk_quit::photos_on(const test_support::unanswering_disk& disk)
{
    QStringList files;
    for (int i = 0; i < 4; ++i) {
        const QString name = QStringLiteral("photo%1.jpg").arg(i);
        const QString behind = disk.backing_path(name);
        if (!test_files::write_jpeg(behind)
            || !test_files::tag_write_error(behind, {QStringLiteral("-ExifIFD:DateTimeOriginal=") + original_time})
                    .isEmpty())
            return {};
        files << disk.mounted_path(name);
    }
    return files;
}

QStringList tst_window_disk_quit::loaded_photos(const test_support::unanswering_disk& disk)
{
    const QStringList files = photos_on(disk);
    driver->load(files);
    driver->type_offset("hour", "1");
    return driver->rows().size() == files.size() ? files : QStringList();
}

void tst_window_disk_quit::quit_while_the_disk_does_not_answer_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<quit_road>("road");
    for (const char* button : {"load", "button_fix_time", "button_undo"}) {
        const QString work = QLatin1String(button) == QLatin1String("button_undo") ? "undo"
                             : QLatin1String(button) == QLatin1String("load")      ? "load"
                                                                                    : "fix";
        QTest::addRow("%s, Ctrl+Q", qPrintable(work)) << QString(button) << quit_road::ctrl_q;
        QTest::addRow("%s, closing the progress", qPrintable(work)) << QString(button) << quit_road::progress_close;
        QTest::addRow("%s, closing the window", qPrintable(work)) << QString(button) << quit_road::window_close;
    }
}

void tst_window_disk_quit::quit_while_the_disk_does_not_answer()
{
    QFETCH(QString, button);
    QFETCH(quit_road, road);
    test_support::unanswering_disk disk;
    if (!disk.why_not().isEmpty())
        QSKIP(qPrintable(disk.why_not()));
    const bool load = button == QLatin1String("load");
    const QStringList files = load ? photos_on(disk) : loaded_photos(disk);
    QVERIFY(!files.isEmpty());
    const bool undo = button == QLatin1String("button_undo");
    if (undo) {
        driver->click("button_fix_time");
        for (const QString& file : files)
            QCOMPARE(recording_time_in(file), shifted_time);
    }
    const QString before = undo ? shifted_time : original_time;
    const QString after = undo ? original_time : shifted_time;

    // The disk stops answering as the second photo's turn comes; the user
    // asks to quit once the dialog says so.
    disk.stop_answering_from(QStringLiteral("photo1.jpg"));
    QList<qint64> children;
    message_watch watch(driver->window(), [&](QProgressDialog* progress) {
        children = test_support::children_of(QCoreApplication::applicationPid(), QStringLiteral("exiftool"));
        ask_to_quit(road, driver->window(), progress);
    });
    test_support::message_capture log;
    QElapsedTimer quitting;
    quitting.start();
    if (load)
        driver->load(files);
    else
        driver->click(qPrintable(button));
    const qint64 loop_ms = quitting.elapsed();
    QVERIFY(quit_requested());
    const int rows_at_quit = driver->rows().size();
    finish_quit();
    const qint64 quit_ms = quitting.elapsed();

    QVERIFY2(!watch.text.isEmpty(), "the progress dialog never told of the disk");
    QVERIFY2(watch.text.contains(QDir::toNativeSeparators(files.at(1))), qPrintable(watch.text));
    QVERIFY2(watch.text.contains(QLatin1String("Ctrl+Q")), qPrintable(watch.text));
    QVERIFY(disk.holding());
    // Well within one request time-out (60 s): the quit did not wait for
    // the disk.
    QVERIFY2(loop_ms < 20000, qPrintable(QString::number(loop_ms)));
    QVERIFY2(quit_ms < 30000, qPrintable(QString::number(quit_ms)));
    if (load) {
        QCOMPARE(rows_at_quit, 1);
    } else {
        const QString said = undo ? QStringLiteral("the undo restored 1 of 4 files")
                                  : QStringLiteral("the fix wrote 1 of 4 files");
        QVERIFY2(log.contains(said), qPrintable(log.messages().join(QLatin1Char('\n'))));
    }
    QCOMPARE(children.size(), 1);
    QTRY_VERIFY(!test_support::process_alive(children.first()));

    // Once the disk answers again, nothing more is written.
    disk.answer_again();
    QCOMPARE(recording_time_in(files.at(0)), load ? before : after);
    for (int i = 1; i < files.size(); ++i)
        QCOMPARE(recording_time_in(files.at(i)), before);
    QCOMPARE(QDir(disk.backing_path(QString())).entryList(QDir::Files | QDir::Hidden),
             QStringList({"photo0.jpg", "photo1.jpg", "photo2.jpg", "photo3.jpg"}));
}

void tst_window_disk_quit::quit_while_a_folders_disk_does_not_answer_data()
{
    QTest::addColumn<bool>("dropped");
    QTest::addColumn<quit_road>("road");
    for (const bool dropped : {true, false}) {
        const char* offer = dropped ? "dropped" : "opened";
        QTest::addRow("%s, Ctrl+Q", offer) << dropped << quit_road::ctrl_q;
        QTest::addRow("%s, closing the progress", offer) << dropped << quit_road::progress_close;
        QTest::addRow("%s, closing the window", offer) << dropped << quit_road::window_close;
    }
}

void tst_window_disk_quit::quit_while_a_folders_disk_does_not_answer()
{
    QFETCH(bool, dropped);
    QFETCH(quit_road, road);
    test_support::unanswering_disk disk;
    if (!disk.why_not().isEmpty())
        QSKIP(qPrintable(disk.why_not()));
    const QStringList files = photos_on(disk);
    QVERIFY(!files.isEmpty());
    const QString folder = disk.mounted_path(QString());

    // The folder's disk no longer answers when it is offered; the user asks
    // to quit once the dialog says so.
    disk.stop_answering();
    message_watch watch(driver->window(), [&](QProgressDialog* progress) { ask_to_quit(road, driver->window(), progress); });
    QElapsedTimer quitting;
    quitting.start();
    if (dropped)
        driver->drop({QUrl::fromLocalFile(folder)});
    else
        driver->open_request(folder);
    const qint64 offer_ms = quitting.elapsed();
    QVERIFY(quit_requested());
    finish_quit();

    QVERIFY2(!watch.text.isEmpty(), "the progress dialog never told of the disk");
    QVERIFY2(watch.text.contains(QDir::toNativeSeparators(QDir::cleanPath(folder))), qPrintable(watch.text));
    QVERIFY(disk.holding());
    QVERIFY2(offer_ms < 20000, qPrintable(QString::number(offer_ms)));
    QCOMPARE(driver->rows().size(), 0);

    // Once the disk answers again, the listing left to itself loads nothing.
    disk.answer_again();
    QTRY_VERIFY(!disk.holding());
    QCoreApplication::processEvents();
    QCOMPARE(driver->rows().size(), 0);
    for (const QString& file : files)
        QCOMPARE(recording_time_in(file), original_time);
}

void tst_window_disk_quit::the_work_goes_on_once_the_disk_answers()
{
    test_support::unanswering_disk disk;
    if (!disk.why_not().isEmpty())
        QSKIP(qPrintable(disk.why_not()));
    const QStringList files = loaded_photos(disk);
    QVERIFY(!files.isEmpty());

    disk.stop_answering_from(QStringLiteral("photo1.jpg"));
    QString text_after;
    message_watch watch(driver->window(), [&](QProgressDialog* progress) {
        disk.answer_again();
        // Once the next file is counted, the dialog says only what it did.
        auto* bar_watch = new QTimer(progress);
        bar_watch->setInterval(10);
        QObject::connect(bar_watch, &QTimer::timeout, progress, [progress, bar_watch, &text_after] {
            if (progress->value() < 2)
                return;
            text_after = progress->labelText();
            bar_watch->deleteLater();
        });
        bar_watch->start();
    });
    driver->click("button_fix_time");

    QVERIFY2(!watch.text.isEmpty(), "the progress dialog never told of the disk");
    QCOMPARE(text_after, QStringLiteral("Fixing time"));
    QVERIFY(!quit_requested());
    for (const QString& file : files)
        QCOMPARE(recording_time_in(file), shifted_time);
}

void tst_window_disk_quit::quit_while_the_copy_into_place_does_not_answer()
{
    test_support::unanswering_disk disk;
    if (!disk.why_not().isEmpty())
        QSKIP(qPrintable(disk.why_not()));
    const QStringList files = loaded_photos(disk);
    QVERIFY(!files.isEmpty());

    // ExifTool has written the second photo's new version; the disk stops
    // answering as Datewell copies it over the photo.
    disk.stop_answering_from_write_to(QStringLiteral("/photo1.jpg"));
    QStringList beside_while_held;
    message_watch watch(driver->window(), [&](QProgressDialog* progress) {
        beside_while_held = QDir(disk.backing_path(QString()))
                                .entryList({QStringLiteral("photo1.jpg.datewell-*")}, QDir::Files | QDir::Hidden);
        ask_to_quit(quit_road::ctrl_q, driver->window(), progress);
    });
    test_support::message_capture log;
    QElapsedTimer quitting;
    quitting.start();
    driver->click("button_fix_time");
    const qint64 loop_ms = quitting.elapsed();
    QVERIFY(quit_requested());
    finish_quit();
    const qint64 quit_ms = quitting.elapsed();

    QVERIFY2(!watch.text.isEmpty(), "the progress dialog never told of the disk");
    QVERIFY(disk.holding());
    QVERIFY2(loop_ms < 20000, qPrintable(QString::number(loop_ms)));
    QVERIFY2(quit_ms < 30000, qPrintable(QString::number(quit_ms)));
    // The log names the photo that may be damaged and the new version kept
    // beside it.
    QCOMPARE(beside_while_held.size(), 1);
    const QString kept = disk.mounted_path(beside_while_held.first());
    const QString said = QStringLiteral("\"%1\" in place and its disk did not answer: the file may be damaged. Its "
                                        "complete new version is kept in \"%2\"")
                             .arg(files.at(1), kept);
    QVERIFY2(log.contains(said), qPrintable(log.messages().join(QLatin1Char('\n'))));
    QVERIFY2(log.contains(QStringLiteral("the fix wrote 1 of 4 files")),
             qPrintable(log.messages().join(QLatin1Char('\n'))));
}

int main(int argc, char* argv[])
{
    return run_window_test<tst_window_disk_quit>(argc, argv);
}

#include "tst_window_disk_quit.moc"
