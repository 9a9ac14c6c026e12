// A disk that stops answering in the middle of a fix or an undo: within
// seconds the progress dialog names the photo and says how to quit, and
// Ctrl+Q or closing a window, given as the window system gives them, then
// quits within seconds, as a termination signal does; a disk that answers
// again lets the work go on. The bridge's times are shortened, so that no
// test waits the program's own seconds.
#include "app/quit_request.h"
#include "app/termination_signals.h"
#include "exiftool/unanswered_disk_notice.h"
#include "support/child_process.h"
#include "support/exiftool_reader.h"
#include "support/message_capture.h"
#include "support/quit_in_window.h"
#include "support/shortened_bridge_times.h"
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

using namespace test_support;

namespace {

QStringList four_times(const QString& time)
{
    return {time, time, time, time};
}

// The recording time of each of `files`, in their order: one ExifTool run.
QStringList recording_times_in(const QStringList& files)
{
    const QMap<QString, exiftool_reader::tag_dump> dumps = exiftool_reader::dump(files);
    QStringList times;
    for (const QString& file : files)
        times << dumps.value(file).value(QStringLiteral("ExifIFD:DateTimeOriginal"));
    return times;
}

} // namespace

Q_DECLARE_METATYPE(test_support::quit_road)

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

private:
    // Four dated photos on `disk`, not loaded; their paths through it. Empty
    // when they could not be made.
    QStringList photos_on(const test_support::unanswering_disk& disk);
    // The same, loaded, with an hour entered as the offset.
    QStringList loaded_photos(const test_support::unanswering_disk& disk);

    std::unique_ptr<main_window_driver> driver;
    // Every test here lets a disk or ExifTool not answer on purpose.
    std::unique_ptr<test_support::shortened_bridge_times> times;
};

void tst_window_disk_quit::initTestCase()
{
    quit_on_termination_signals(*QCoreApplication::instance());
    times = std::make_unique<test_support::shortened_bridge_times>(
        test_support::shortened_bridge_times::which{true, true, true});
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

QStringList tst_window_disk_quit::photos_on(const test_support::unanswering_disk& disk)
{
    return dated_photos(disk.mounted_path(QString()), disk.backing_path(QString()));
}

QStringList tst_window_disk_quit::loaded_photos(const test_support::unanswering_disk& disk)
{
    return loaded(*driver, photos_on(disk));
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
        QCOMPARE(recording_times_in(files), four_times(shifted_time));
    }
    const QString before = undo ? shifted_time : original_time;
    const QString after = undo ? original_time : shifted_time;

    // The disk stops answering for the second photo as its turn comes (the
    // first one may still be put in place meanwhile); the user asks to quit
    // once the dialog says so.
    disk.hold_file_from(QStringLiteral("photo1.jpg"));
    QList<qint64> children;
    message_watch watch(driver->window(), files.at(1), [&](QProgressDialog* progress) {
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
    QCOMPARE(recording_times_in(files), QStringList({load ? before : after, before, before, before}));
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
    message_watch watch(driver->window(), folder,
                        [&](QProgressDialog* progress) { ask_to_quit(road, driver->window(), progress); });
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
    QCOMPARE(recording_times_in(files), four_times(original_time));
}

void tst_window_disk_quit::the_work_goes_on_once_the_disk_answers()
{
    test_support::unanswering_disk disk;
    if (!disk.why_not().isEmpty())
        QSKIP(qPrintable(disk.why_not()));
    const QStringList files = loaded_photos(disk);
    QVERIFY(!files.isEmpty());

    disk.hold_file_from(QStringLiteral("photo1.jpg"));
    QString text_after;
    message_watch watch(driver->window(), files.at(1), [&](QProgressDialog* progress) {
        disk.answer_again();
        // Once the next file is counted, the dialog says only what it did
        // (unless the notice stands for another file, on a very busy
        // machine: it is looked at once it does not).
        auto* bar_watch = new QTimer(progress);
        bar_watch->setInterval(10);
        QObject::connect(bar_watch, &QTimer::timeout, progress, [progress, bar_watch, &text_after] {
            if (progress->value() < 2 || orv::unanswered_disk_notice::instance().standing())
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
    QCOMPARE(recording_times_in(files), four_times(shifted_time));
}

int main(int argc, char* argv[])
{
    return run_window_test<tst_window_disk_quit>(argc, argv);
}

#include "tst_window_disk_quit.moc"
