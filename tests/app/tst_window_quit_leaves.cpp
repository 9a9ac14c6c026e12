// What a quit while a disk or ExifTool does not answer leaves in the file cut
// off, told as it is: the log says of each photo what it holds, by the step
// its write had reached, and a message box says it too when the user quit in
// the window; a photo ExifTool had not answered about keeps its bytes. The
// bridge's times are shortened, so that no test waits the program's own
// seconds.
#include "app/quit_request.h"
#include "app/termination_signals.h"
#include "exiftool/bridge_times.h"
#include "exiftool/exiftool.h"
#include "support/child_process.h"
#include "support/exiftool_reader.h"
#include "support/hung_exiftool.h"
#include "support/message_capture.h"
#include "support/modal_answerer.h"
#include "support/quit_in_window.h"
#include "support/shortened_bridge_times.h"
#include "support/test_files.h"
#include "support/unanswering_disk.h"
#include "support/window_test_fixture.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFile>
#include <QMessageBox>
#include <QProgressDialog>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>

using namespace test_support;

namespace {

QString recording_time_in(const QString& path)
{
    return exiftool_reader::value(path, QStringLiteral("ExifIFD:DateTimeOriginal"));
}

// Whether `file` has the modification date the fix gives it, and nothing of
// its write is left beside it: its new version is in place.
bool holds_new_file_date(const QString& file)
{
    const QDateTime fixed = QDateTime::fromString(shifted_time, QStringLiteral("yyyy:MM:dd HH:mm:ss"));
    const QStringList beside = QDir(QFileInfo(file).path())
                                   .entryList({QFileInfo(file).fileName() + QStringLiteral(".datewell-*")},
                                              QDir::Files | QDir::Hidden);
    return QFileInfo(file).lastModified() == fixed && beside.isEmpty();
}

} // namespace

Q_DECLARE_METATYPE(test_support::quit_road)

class tst_window_quit_leaves : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void quit_while_the_copy_into_place_does_not_answer_data();
    void quit_while_the_copy_into_place_does_not_answer();
    void quit_while_exiftool_does_not_answer_data();
    void quit_while_exiftool_does_not_answer();

private:
    std::unique_ptr<main_window_driver> driver;
    // Every test here lets a disk or ExifTool not answer on purpose.
    std::unique_ptr<test_support::shortened_bridge_times> times;
};

void tst_window_quit_leaves::initTestCase()
{
    quit_on_termination_signals(*QCoreApplication::instance());
    times = std::make_unique<test_support::shortened_bridge_times>(
        test_support::shortened_bridge_times::which{true, true, true});
}

void tst_window_quit_leaves::init()
{
    driver = std::make_unique<main_window_driver>();
}

void tst_window_quit_leaves::cleanup()
{
    if (quit_requested())
        finish_quit();
    driver.reset();
}

void tst_window_quit_leaves::quit_while_the_copy_into_place_does_not_answer_data()
{
    // Where the disk stops answering for the second photo as Datewell puts
    // its new version, which ExifTool has written, in place; what the log
    // then says of that photo, and what it holds once the disk answers again.
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("said");
    QTest::addColumn<QString>("time_after");
    QTest::newRow("checking the photo")
        << "open_write"
        << "Datewell quit while it checked \"%1\" before putting its new version in place and its disk did not "
           "answer: the file was left as it was."
        << original_time;
    // Where the file may be damaged or lacks its date, the user is also told
    // what to do.
    QTest::newRow("copying into place")
        << "write"
        << "\"%1\" in place and its disk did not answer: the file may be damaged. Its complete new version is kept "
           "in \"%2\"; if that file is gone, the photo holds its new version. Once the disk answers again, load "
           "\"%1\" or its folder again: Datewell then finishes the write, or tells how to put the kept new version "
           "in place."
        << QString(); // it may be damaged
    QTest::newRow("setting the date")
        << "utimens"
        << "Datewell quit while it set the modification date of \"%1\" and its disk did not answer: the file holds "
           "its new version, perhaps with the time of the write as its modification date. The copy \"%2\" beside "
           "it holds the date the file is to get. Once the disk answers again, load \"%1\" or its folder again: "
           "Datewell then gives the file that date and removes the copy."
        << shifted_time;
}

// The disk holds one photo while the others are put in place: each of them
// gets its own verdict, and the quit is told what the held one holds.
void tst_window_quit_leaves::quit_while_the_copy_into_place_does_not_answer()
{
    QFETCH(QString, call);
    QFETCH(QString, said);
    QFETCH(QString, time_after);
    test_support::unanswering_disk disk;
    if (!disk.why_not().isEmpty())
        QSKIP(qPrintable(disk.why_not()));
    const QStringList files = loaded(*driver, dated_photos(disk.mounted_path(QString()), disk.backing_path(QString())));
    QVERIFY(!files.isEmpty());
    const QStringList others{disk.backing_path(QStringLiteral("photo0.jpg")),
                             disk.backing_path(QStringLiteral("photo2.jpg")),
                             disk.backing_path(QStringLiteral("photo3.jpg"))};

    // Once the dialog names the held photo and the other photos hold their
    // new dates, the user quits.
    disk.hold_file_from(QStringLiteral("/photo1.jpg"), call);
    QStringList beside_while_held;
    QTimer others_written;
    others_written.setInterval(10);
    connect(&others_written, &QTimer::timeout, this, [&] {
        if (!std::all_of(others.cbegin(), others.cend(), holds_new_file_date))
            return;
        others_written.stop();
        beside_while_held = QDir(disk.backing_path(QString()))
                                .entryList({QStringLiteral("photo1.jpg.datewell-*")}, QDir::Files | QDir::Hidden);
        ask_to_quit(quit_road::ctrl_q, driver->window(), shown_progress(driver->window()));
    });
    message_watch watch(driver->window(), files.at(1), [&](QProgressDialog*) { others_written.start(); });
    test_support::message_capture log;
    QElapsedTimer quitting;
    quitting.start();
    driver->click("button_fix_time");
    const qint64 loop_ms = quitting.elapsed();
    QVERIFY(quit_requested());
    // The user, who asked to quit in the window, is told of a file that does
    // not hold its old bytes before the program ends.
    const bool damaged_or_changed = time_after != original_time;
    QString box_text;
    if (damaged_or_changed)
        test_support::on_next_modal([&](QWidget* box) {
            box_text = static_cast<QMessageBox*>(box)->text();
            static_cast<QMessageBox*>(box)->accept();
        });
    finish_quit();
    const qint64 quit_ms = quitting.elapsed();

    QVERIFY2(!watch.text.isEmpty(), "the progress dialog never told of the disk");
    QVERIFY2(!others_written.isActive(), "the other photos were never written");
    QVERIFY(disk.holding());
    QVERIFY2(loop_ms < 20000, qPrintable(QString::number(loop_ms)));
    QVERIFY2(quit_ms < 30000, qPrintable(QString::number(quit_ms)));
    // The log says what the photo holds: the new version kept beside it is
    // named only once the copy over the photo has begun.
    QString expected = said.arg(files.at(1));
    if (said.contains(QLatin1String("%2"))) {
        QCOMPARE(beside_while_held.size(), 1);
        expected = said.arg(files.at(1), disk.mounted_path(beside_while_held.first()));
    }
    const QString messages = log.messages().join(QLatin1Char('\n'));
    QVERIFY2(log.contains(expected), qPrintable(messages));
    if (!said.contains(QLatin1String("damaged")))
        QVERIFY2(!log.contains(QStringLiteral("damaged")), qPrintable(messages));
    // The others were written, each with its own verdict.
    QVERIFY2(log.contains(QStringLiteral("the fix wrote 3 of 4 files")), qPrintable(messages));
    if (damaged_or_changed)
        QVERIFY2(box_text.contains(expected) && !box_text.contains(QStringLiteral("photo2")), qPrintable(box_text));

    // What the photos held at the quit, taken behind the disk while it still
    // holds the placement that the quit left behind (which goes on once the
    // disk answers); read once the disk answers, since no program starts
    // while a file of that disk is open in this process.
    QTemporaryDir at_quit;
    for (const QString& name : {QStringLiteral("photo1.jpg"), QStringLiteral("photo2.jpg")})
        QVERIFY(QFile::copy(disk.backing_path(name), at_quit.filePath(name)));
    disk.answer_again();
    QTRY_VERIFY(!disk.holding());
    if (!time_after.isEmpty())
        QCOMPARE(recording_time_in(at_quit.filePath(QStringLiteral("photo1.jpg"))), time_after);
    QCOMPARE(recording_time_in(at_quit.filePath(QStringLiteral("photo2.jpg"))), shifted_time);
}

void tst_window_quit_leaves::quit_while_exiftool_does_not_answer_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<quit_road>("road");
    QTest::newRow("load, Ctrl+Q") << "load" << quit_road::ctrl_q;
    QTest::newRow("load, closing the window") << "load" << quit_road::window_close;
    QTest::newRow("fix, Ctrl+Q") << "button_fix_time" << quit_road::ctrl_q;
    QTest::newRow("fix, closing the progress") << "button_fix_time" << quit_road::progress_close;
}

// ExifTool itself does not answer (its own call waits for a disk, or it
// hangs): told as a disk is, and the quit is taken; the photo it was asked
// about keeps its bytes.
void tst_window_quit_leaves::quit_while_exiftool_does_not_answer()
{
    QFETCH(QString, button);
    QFETCH(quit_road, road);
    // The worker is not held here: it ends its stopped child within its own
    // two seconds, which the quit waits for as the program does.
    const orv::bridge_times before = orv::bridge_times::current();
    orv::bridge_times times = before;
    times.worker_end_wait_ms = orv::bridge_times().worker_end_wait_ms;
    times.request_timeout_ms = 20000;
    orv::bridge_times::set_for_tests(times);
    const auto restore = qScopeGuard([before] {
        test_support::continue_exiftool();
        orv::bridge_times::set_for_tests(before);
    });
    QTemporaryDir dir;
    const bool load = button == QLatin1String("load");
    const QStringList files = load ? dated_photos(dir.path()) : loaded(*driver, dated_photos(dir.path()));
    QVERIFY(!files.isEmpty());
    QByteArrayList bytes_before;
    for (const QString& file : files)
        bytes_before << test_files::bytes(file);

    orv::exiftool::start();
    const QList<qint64> children = test_support::stop_exiftool();
    QCOMPARE(children.size(), 1);
    message_watch watch(
        driver->window(), files.at(0),
        [&](QProgressDialog* progress) { ask_to_quit(road, driver->window(), progress); }, exiftool_message);
    test_support::message_capture log;
    if (load)
        driver->load(files);
    else
        driver->click(qPrintable(button));
    QVERIFY(quit_requested());
    finish_quit();

    QVERIFY2(!watch.text.isEmpty(), "the progress dialog never told of ExifTool");
    QVERIFY2(watch.text.contains(QLatin1String("Ctrl+Q")), qPrintable(watch.text));
    QTRY_VERIFY(!test_support::process_alive(children.first()));
    const QString messages = log.messages().join(QLatin1Char('\n'));
    if (load) {
        QCOMPARE(driver->rows().size(), 0);
    } else {
        QVERIFY2(log.contains(QStringLiteral("\"%1\": Datewell was quitting and ExifTool had not finished; the file "
                                             "was left as it was.")
                                  .arg(files.at(0))),
                 qPrintable(messages));
        QVERIFY2(log.contains(QStringLiteral("the fix wrote 0 of 4 files")), qPrintable(messages));
        QVERIFY2(!log.contains(QStringLiteral("damaged")), qPrintable(messages));
    }
    for (int i = 0; i < files.size(); ++i)
        QCOMPARE(test_files::bytes(files.at(i)), bytes_before.at(i));
    QTRY_COMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList({"photo0.jpg", "photo1.jpg", "photo2.jpg", "photo3.jpg"}));
}

int main(int argc, char* argv[])
{
    return run_window_test<tst_window_quit_leaves>(argc, argv);
}

#include "tst_window_quit_leaves.moc"
