// A request to quit (SIGTERM, SIGINT) that reaches the main window in the
// middle of its work: an open question counts as answered with the choice
// that writes nothing, a load or fix finishes the file in flight and starts
// nothing more, and none of it waits on a hung ExifTool for long.
#include "app/quit_request.h"
#include "app/termination_signals.h"
#include "app/failed_files_question.h"
#include "exiftool/exiftool.h"
#include "support/child_process.h"
#include "support/exiftool_reader.h"
#include "support/hung_exiftool.h"
#include "support/shortened_bridge_times.h"
#include "support/message_capture.h"
#include "support/test_files.h"
#include "support/unanswering_disk.h"
#include "support/window_test_fixture.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QProgressBar>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>

#include <signal.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace {

const QString original_time = QStringLiteral("2019:07:05 14:03:59");
const QString shifted_time = QStringLiteral("2019:07:05 15:03:59");

QString recording_time_in(const QString& path)
{
    return exiftool_reader::value(path, QStringLiteral("ExifIFD:DateTimeOriginal"));
}

QProgressBar* progress_bar(QWidget* window, const QString& label)
{
    for (auto* dialog : window->findChildren<QProgressDialog*>()) {
        if (dialog->labelText() == label)
            return dialog->findChild<QProgressBar*>();
    }
    return nullptr;
}

// Sends SIGTERM to this process once the window's "Fixing time" progress (the
// fix's and the undo's) has counted its first file; false when there is no
// such progress.
bool quit_after_the_first_file(QWidget* window)
{
    QProgressBar* bar = progress_bar(window, QStringLiteral("Fixing time"));
    if (!bar)
        return false;
    QObject::connect(bar, &QProgressBar::valueChanged, bar, [](int value) {
        if (value == 1)
            ::kill(::getpid(), SIGTERM);
    });
    return true;
}

// How many of `files`, from the first on, hold the recording time `changed`;
// -1 when a file holds neither `changed` nor `unchanged`, or when one holds
// `changed` after one that does not (a file skipped).
int leading_files_changed(const QStringList& files, const QString& changed, const QString& unchanged)
{
    int leading = 0;
    for (const QString& file : files) {
        const QString time = recording_time_in(file);
        if (time != changed && time != unchanged)
            return -1;
        if (time == changed) {
            if (file != files.at(leading))
                return -1;
            ++leading;
        }
    }
    return leading;
}

// Sends the signal to this process once the first question is shown, and
// notes its title and text.
class signal_on_question : public QObject
{
public:
    explicit signal_on_question(int signal_number)
        : signal_number(signal_number)
    {
        timer.setInterval(10);
        connect(&timer, &QTimer::timeout, this, &signal_on_question::check);
        timer.start();
    }
    QStringList seen;

private:
    void check()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || !seen.isEmpty())
            return;
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            seen << box->text();
        else if (auto* question = qobject_cast<failed_files_question*>(modal))
            seen << question->text();
        else
            return;
        ::kill(::getpid(), signal_number);
    }

    int signal_number;
    QTimer timer;
};

// Lets a disk that does not answer answer again when the window has not said
// within `limit` that it still handles events: a window held by the disk
// then goes on, and its test fails instead of waiting for the disk.
class frozen_window_watch
{
public:
    frozen_window_watch(test_support::unanswering_disk& disk, std::chrono::seconds limit)
        : watcher([this, &disk, limit] {
            std::unique_lock<std::mutex> lock(mutex);
            if (!woken.wait_for(lock, limit, [this] { return answered; })) {
                fired = true;
                disk.answer_again();
            }
        })
    {
    }
    ~frozen_window_watch()
    {
        window_answered();
        watcher.join();
    }
    frozen_window_watch(const frozen_window_watch&) = delete;
    frozen_window_watch& operator=(const frozen_window_watch&) = delete;

    void window_answered()
    {
        const std::lock_guard<std::mutex> lock(mutex);
        answered = true;
        woken.notify_all();
    }
    // Whether the window stayed silent and the disk was let go.
    bool window_froze()
    {
        const std::lock_guard<std::mutex> lock(mutex);
        return fired;
    }

private:
    std::mutex mutex;
    std::condition_variable woken;
    bool answered = false;
    bool fired = false;
    std::thread watcher;
};

// Sends this process SIGTERM once the window has handled a few events of its
// own (this timer's) while `disk` holds, after `before_quit`; lets the disk go
// when the window handles none within 20 s, so that a frozen window fails
// the test instead of hanging it.
class quit_while_disk_holds : public QObject
{
public:
    quit_while_disk_holds(test_support::unanswering_disk& disk, std::function<void()> before_quit = {})
        : watch(disk, std::chrono::seconds(20))
    {
        beat.setInterval(10);
        connect(&beat, &QTimer::timeout, this, [this, &disk, before_quit = std::move(before_quit)] {
            if (!disk.holding() || ++beats_while_held < 3)
                return;
            beat.stop();
            watch.window_answered();
            if (before_quit)
                before_quit();
            quitting.start();
            ::kill(::getpid(), SIGTERM);
        });
        beat.start();
    }

    bool window_froze() { return watch.window_froze(); }
    bool quit_sent() const { return quitting.isValid(); }
    // Since the quit was sent; -1 before.
    qint64 since_quit_ms() const { return quitting.isValid() ? quitting.elapsed() : -1; }

private:
    frozen_window_watch watch;
    QTimer beat;
    QElapsedTimer quitting;
    int beats_while_held = 0;
};

} // namespace

class tst_window_quit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void quit_answers_an_open_question_with_abort_data();
    void quit_answers_an_open_question_with_abort();
    void quit_answers_the_failed_files_question_with_keep();
    void quit_during_a_fix_finishes_the_file_in_flight();
    void quit_during_an_undo_finishes_the_file_in_flight();
    void quit_during_a_load_with_a_hung_exiftool();
    void quit_during_a_fix_with_a_hung_exiftool();
    void quit_before_the_first_write_writes_nothing();
    void quit_while_the_photos_disk_does_not_answer();
    void quit_while_a_load_waits_for_the_photos_disk();
    void quit_while_a_folder_on_a_silent_disk_is_listed_data();
    void quit_while_a_folder_on_a_silent_disk_is_listed();

private:
    QStringList dated_photos(int count, const QStringList& more = {});
    // `count` photos photo0.jpg... in `folder`; their paths there.
    static QStringList dated_photos_in(const QString& folder, int count, const QStringList& more = {});
    // What the application does after its event loop was asked to quit: the
    // loop returns, the quit hooks run (ExifTool is stopped).
    void finish_quit();

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<main_window_driver> driver;
};

void tst_window_quit::initTestCase()
{
    quit_on_termination_signals(*QCoreApplication::instance());
}

void tst_window_quit::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    driver = std::make_unique<main_window_driver>();
}

void tst_window_quit::cleanup()
{
    if (quit_requested())
        finish_quit();
    driver.reset();
    dir.reset();
}

void tst_window_quit::finish_quit()
{
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    qApp->exec();
    forget_quit_request();
}

QStringList tst_window_quit::dated_photos(int count, const QStringList& more)
{
    return dated_photos_in(dir->path(), count, more);
}

QStringList tst_window_quit::dated_photos_in(const QString& folder, int count, const QStringList& more)
{
    QStringList files;
    for (int i = 0; i < count; ++i) {
        const QString path = QDir(folder).filePath(QStringLiteral("photo%1.jpg").arg(i));
        if (!test_files::write_jpeg(path)
            || !test_files::tag_write_error(path,
                                              QStringList{QStringLiteral("-ExifIFD:DateTimeOriginal=") + original_time}
                                                  + more)
                    .isEmpty())
            return {};
        files << path;
    }
    return files;
}

void tst_window_quit::quit_answers_an_open_question_with_abort_data()
{
    QTest::addColumn<int>("signal_number");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
}

void tst_window_quit::quit_answers_an_open_question_with_abort()
{
    QFETCH(int, signal_number);
    // New times before 1972: the fix asks first.
    const QStringList files = dated_photos(2);
    QVERIFY(!files.isEmpty());
    driver->load(files);
    driver->type_offset("year", "-60");

    signal_on_question signaller(signal_number);
    driver->click("button_fix_time");

    QCOMPARE(signaller.seen.size(), 1);
    QVERIFY2(signaller.seen.first().contains(QLatin1String("prior to the 1st of January 1972")),
             qPrintable(signaller.seen.first()));
    QVERIFY(quit_requested());
    for (const QString& file : files)
        QCOMPARE(recording_time_in(file), original_time);
    QCOMPARE(driver->rows().size(), files.size()); // aborted before the closing reset
}

void tst_window_quit::quit_answers_the_failed_files_question_with_keep()
{
    const QStringList files = dated_photos(3);
    QVERIFY(!files.isEmpty());
    driver->load(files);
    driver->type_offset("hour", "1");
    QVERIFY(QFile::remove(files.last())); // its write fails

    signal_on_question signaller(SIGTERM);
    driver->click("button_fix_time");

    QCOMPARE(signaller.seen.size(), 1);
    QVERIFY2(signaller.seen.first().contains(QDir::toNativeSeparators(files.last())),
             qPrintable(signaller.seen.first()));
    QVERIFY(quit_requested());
    // Kept: nothing was undone.
    QCOMPARE(recording_time_in(files.at(0)), shifted_time);
    QCOMPARE(recording_time_in(files.at(1)), shifted_time);
}

void tst_window_quit::quit_during_a_fix_finishes_the_file_in_flight()
{
    // More than the fix queues at once.
    const QStringList files = dated_photos(2 * orv::exiftool::writes_worth_queuing);
    QVERIFY(!files.isEmpty());
    driver->load(files);
    driver->type_offset("hour", "1");
    const QStringList in_table_order = driver->paths();

    QVERIFY(quit_after_the_first_file(driver->window()));
    test_support::message_capture log;
    signal_on_question no_question_expected(SIGTERM);
    driver->click("button_fix_time");

    QVERIFY(quit_requested());
    QCOMPARE(no_question_expected.seen, QStringList());
    // Written in order, none skipped, every file old or new; after the first
    // only those ExifTool had begun or written were finished.
    const int written = leading_files_changed(in_table_order, shifted_time, original_time);
    QVERIFY(written >= 1);
    QVERIFY2(written <= 1 + orv::exiftool::writes_worth_queuing, "the fix went on after the quit");
    const QString said = QStringLiteral("the fix wrote %1 of %2 files").arg(written).arg(files.size());
    QVERIFY2(log.contains(said), qPrintable(log.messages().join(QLatin1Char('\n'))));
    QCOMPARE(QDir(dir->path()).entryList({QStringLiteral("*_exiftool_tmp"), QStringLiteral("*.datewell-*")},
                                         QDir::Files),
             QStringList());
}

void tst_window_quit::quit_during_an_undo_finishes_the_file_in_flight()
{
    // More than the undo queues at once.
    const QStringList files = dated_photos(2 * orv::exiftool::writes_worth_queuing);
    QVERIFY(!files.isEmpty());
    driver->load(files);
    driver->type_offset("hour", "1");
    driver->click("button_fix_time");
    for (const QString& file : files)
        QCOMPARE(recording_time_in(file), shifted_time);

    QVERIFY(quit_after_the_first_file(driver->window()));
    test_support::message_capture log;
    signal_on_question no_question_expected(SIGTERM);
    driver->click("button_undo");

    QVERIFY(quit_requested());
    QCOMPARE(no_question_expected.seen, QStringList());
    // The undo goes file by file, in the order of their paths: the first is
    // restored, and after it at most those ExifTool had begun or written,
    // never one further on; restored in order, none skipped, every file old
    // or new.
    QStringList in_path_order = files;
    in_path_order.sort();
    const int restored = leading_files_changed(in_path_order, original_time, shifted_time);
    QVERIFY(restored >= 1);
    QVERIFY2(restored <= 1 + orv::exiftool::writes_worth_queuing, "the undo went on after the quit");
    const QString said = QStringLiteral("the undo restored %1 of %2 files").arg(restored).arg(files.size());
    QVERIFY2(log.contains(said), qPrintable(log.messages().join(QLatin1Char('\n'))));
}

void tst_window_quit::quit_during_a_load_with_a_hung_exiftool()
{
    const QStringList files = dated_photos(5);
    QVERIFY(!files.isEmpty());

    QList<qint64> hung;
    QObject::connect(driver->model(), &QAbstractItemModel::rowsInserted, driver->model(), [&hung] {
        if (hung.isEmpty()) {
            hung = test_support::stop_exiftool();
            ::kill(::getpid(), SIGTERM);
        }
    });
    driver->load(files);

    QCOMPARE(hung.size(), 1);
    QVERIFY(quit_requested());
    QVERIFY(driver->rows().size() < files.size());
    finish_quit();
    QVERIFY(!test_support::process_alive(hung.first()));
}

void tst_window_quit::quit_during_a_fix_with_a_hung_exiftool()
{
    const QStringList files = dated_photos(4);
    QVERIFY(!files.isEmpty());
    driver->load(files);
    driver->type_offset("hour", "1");

    QProgressBar* bar = progress_bar(driver->window(), QStringLiteral("Fixing time"));
    QVERIFY(bar);
    QList<qint64> hung;
    QObject::connect(bar, &QProgressBar::valueChanged, bar, [&hung](int value) {
        if (value == 1 && hung.isEmpty()) {
            hung = test_support::stop_exiftool();
            ::kill(::getpid(), SIGTERM);
        }
    });
    signal_on_question no_question_expected(SIGTERM);
    driver->click("button_fix_time");

    QCOMPARE(hung.size(), 1);
    QVERIFY(quit_requested());
    QCOMPARE(no_question_expected.seen, QStringList());
    finish_quit();
    QVERIFY(!test_support::process_alive(hung.first()));

    // The first file is written, and those after it that ExifTool had
    // written and that were put in place meanwhile; the one it hung on is
    // old or new in full; nothing after it was started: written in order,
    // none skipped.
    QVERIFY(leading_files_changed(files, shifted_time, original_time) >= 1);
    QCOMPARE(QDir(dir->path()).entryList({QStringLiteral("*_exiftool_tmp"), QStringLiteral("*.datewell-*")},
                                         QDir::Files),
             QStringList());
}

void tst_window_quit::quit_before_the_first_write_writes_nothing()
{
    const QStringList files = dated_photos(3);
    QVERIFY(!files.isEmpty());
    driver->load(files);
    driver->type_offset("hour", "1");

    // The quit arrives as the fix shows its progress, before its first file.
    QProgressBar* bar = progress_bar(driver->window(), QStringLiteral("Fixing time"));
    QVERIFY(bar);
    bool asked = false;
    QObject::connect(bar, &QProgressBar::valueChanged, bar, [&asked](int value) {
        if (value == 0 && !asked) {
            asked = true;
            request_quit();
        }
    });
    test_support::message_capture log;
    driver->click("button_fix_time");

    QVERIFY(asked);
    QVERIFY(quit_requested());
    for (const QString& file : files)
        QCOMPARE(recording_time_in(file), original_time);
    QVERIFY2(log.contains(QStringLiteral("the fix wrote 0 of 3 files")),
             qPrintable(log.messages().join(QLatin1Char('\n'))));
}

void tst_window_quit::quit_while_the_photos_disk_does_not_answer()
{
    // The worker held by the disk, and the write given up on, are not waited
    // for the program's seconds.
    const test_support::shortened_bridge_times times({false, true, true});
    test_support::unanswering_disk disk;
    if (!disk.why_not().isEmpty())
        QSKIP(qPrintable(disk.why_not()));
    const QStringList behind = dated_photos_in(disk.backing_path(QString()), 4);
    QVERIFY(!behind.isEmpty());
    QStringList files;
    for (const QString& file : behind)
        files << disk.mounted_path(QFileInfo(file).fileName());
    driver->load(files);
    QCOMPARE(driver->rows().size(), files.size());
    driver->type_offset("hour", "1");

    // The disk stops answering for the second photo as its turn comes (the
    // first one may still be put in place meanwhile); once it holds, the
    // quit comes.
    disk.hold_file_from(QStringLiteral("photo1.jpg"));
    QList<qint64> children;
    QTimer watch;
    watch.setInterval(10);
    connect(&watch, &QTimer::timeout, this, [&] {
        if (!disk.holding())
            return;
        watch.stop();
        children = test_support::children_of(QCoreApplication::applicationPid(), QStringLiteral("exiftool"));
        ::kill(::getpid(), SIGTERM);
    });
    watch.start();
    test_support::message_capture log;
    QElapsedTimer quitting;
    quitting.start();
    driver->click("button_fix_time");
    finish_quit();
    const qint64 quit_ms = quitting.elapsed();

    QVERIFY2(!watch.isActive(), "the disk never stopped answering");
    QVERIFY(disk.holding());
    // Well within one request time-out (60 s): nothing waited for the disk.
    QVERIFY2(quit_ms < 30000, qPrintable(QString::number(quit_ms)));
    QVERIFY2(log.contains(QStringLiteral("the fix wrote 1 of 4 files")),
             qPrintable(log.messages().join(QLatin1Char('\n'))));
    QCOMPARE(children.size(), 1);
    QTRY_VERIFY(!test_support::process_alive(children.first()));

    // Once the disk answers again, nothing more is written.
    disk.answer_again();
    QCOMPARE(recording_time_in(files.at(0)), shifted_time);
    for (int i = 1; i < files.size(); ++i)
        QCOMPARE(recording_time_in(files.at(i)), original_time);
    QCOMPARE(QDir(disk.backing_path(QString())).entryList(QDir::Files | QDir::Hidden),
             QStringList({"photo0.jpg", "photo1.jpg", "photo2.jpg", "photo3.jpg"}));
}

void tst_window_quit::quit_while_a_load_waits_for_the_photos_disk()
{
    // The worker held by the disk is not waited for the program's seconds.
    const test_support::shortened_bridge_times times({false, true, false});
    test_support::unanswering_disk disk;
    if (!disk.why_not().isEmpty())
        QSKIP(qPrintable(disk.why_not()));
    const QStringList behind = dated_photos_in(disk.backing_path(QString()), 4);
    QVERIFY(!behind.isEmpty());
    QStringList files;
    for (const QString& file : behind)
        files << disk.mounted_path(QFileInfo(file).fileName());

    // The disk stops answering as the second photo's turn comes. While it
    // holds, the window goes on handling events (this timer's), and then the
    // quit comes.
    disk.stop_answering_from(QStringLiteral("photo1.jpg"));
    QList<qint64> children;
    quit_while_disk_holds quit(disk, [&children] {
        children = test_support::children_of(QCoreApplication::applicationPid(), QStringLiteral("exiftool"));
    });
    driver->load(files);
    const qint64 load_end_ms = quit.since_quit_ms();

    QVERIFY2(!quit.window_froze(), "the window handled no event while the photos' disk did not answer");
    QVERIFY2(quit.quit_sent(), "the disk never stopped answering");
    QVERIFY(quit_requested());
    QVERIFY(disk.holding());
    // Within seconds, well within one request time-out (60 s).
    QVERIFY2(load_end_ms < 10000, qPrintable(QString::number(load_end_ms)));
    QCOMPARE(driver->rows().size(), 1);
    finish_quit();
    QVERIFY2(quit.since_quit_ms() < 30000, qPrintable(QString::number(quit.since_quit_ms())));
    QCOMPARE(children.size(), 1);
    QTRY_VERIFY(!test_support::process_alive(children.first()));

    // Once the disk answers again, nothing is left behind and no photo changed.
    disk.answer_again();
    for (const QString& file : files)
        QCOMPARE(recording_time_in(file), original_time);
    QCOMPARE(QDir(disk.backing_path(QString())).entryList(QDir::Files | QDir::Hidden),
             QStringList({"photo0.jpg", "photo1.jpg", "photo2.jpg", "photo3.jpg"}));
    QCOMPARE(test_support::children_of(QCoreApplication::applicationPid(), QStringLiteral("exiftool")), {});
}

void tst_window_quit::quit_while_a_folder_on_a_silent_disk_is_listed_data()
{
    QTest::addColumn<bool>("dropped");
    QTest::newRow("dropped") << true;
    QTest::newRow("open-file request") << false;
}

void tst_window_quit::quit_while_a_folder_on_a_silent_disk_is_listed()
{
    QFETCH(bool, dropped);
    test_support::unanswering_disk disk;
    if (!disk.why_not().isEmpty())
        QSKIP(qPrintable(disk.why_not()));
    QVERIFY(!dated_photos_in(disk.backing_path(QString()), 2).isEmpty());
    const QString folder = disk.mounted_path(QString());

    // The disk no longer answers when the folder is offered. While it holds,
    // the window goes on handling events (this timer's), and then the quit
    // comes.
    disk.stop_answering();
    quit_while_disk_holds quit(disk);
    if (dropped)
        driver->drop({QUrl::fromLocalFile(folder)});
    else
        driver->open_request(folder);
    const qint64 offer_end_ms = quit.since_quit_ms();

    QVERIFY2(!quit.window_froze(), "the window handled no event while the folder's disk did not answer");
    QVERIFY2(quit.quit_sent(), "the disk never stopped answering");
    QVERIFY(quit_requested());
    QVERIFY(disk.holding());
    QVERIFY2(offer_end_ms < 10000, qPrintable(QString::number(offer_end_ms)));
    QCOMPARE(driver->rows().size(), 0);
    finish_quit();

    // Once the disk answers again, the listing left to itself loads nothing.
    disk.answer_again();
    QTRY_VERIFY(!disk.holding());
    QCoreApplication::processEvents();
    QCOMPARE(driver->rows().size(), 0);
}

int main(int argc, char* argv[])
{
    return run_window_test<tst_window_quit>(argc, argv);
}

#include "tst_window_quit.moc"
