// The main window while it loads, fixes or undoes: keyboard and mouse input
// reach neither the offset fields nor the buttons, the progress stays up, and
// the drop area refuses drops until the run is over. Input is delivered the
// way the platform delivers it (through the window), in the middle of a run.
#include "app/mainwindow.h"
#include "support/exiftool_reader.h"
#include "support/main_window_driver.h"
#include "support/main_window_test_main.h"
#include "support/modal_answerer.h"
#include "support/test_files.h"

#include <QLineEdit>
#include <QMimeData>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Eight files, so the drop test below splits them into two halves of 4.
constexpr int file_count = 8;
// Written into the first file before it is copied, so every file starts with this recording time;
// a one-hour fix turns it into 15:03:59.
const QString original_time = QStringLiteral("2019:07:05 14:03:59");

// Finds the window's progress dialog by its label text; with no match the result is null.
QProgressDialog* progress_dialog(MainWindow* window, const QString& label)
{
    for (auto* dialog : window->findChildren<QProgressDialog*>())
        if (dialog->labelText() == label)
            return dialog;
    return nullptr;
}

// Runs `action` once, in the middle of the run: when the bar of `dialog`
// first shows `value`.
void when_progress_reaches(QProgressDialog* dialog, int value, std::function<void()> action)
{
    // QVERIFY returns from this void function on failure, so then no connection is made.
    auto* bar = dialog->findChild<QProgressBar*>();
    QVERIFY(bar);
    // The shared pointer lets the lambda, which copies it by value, reach the connection handle
    // that is stored only after connect returns.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(bar, &QProgressBar::valueChanged, bar, [=](int now) {
        // Other values pass through; with value 1 the action runs on the first step after the bar
        // starts.
        if (now != value)
            return;
        // Disconnecting before the action keeps it to one call, even if the bar later shows the
        // same value again.
        QObject::disconnect(*connection);
        action();
    });
}

// Drags local files over `area` through its window, as the platform's drag
// and drop does, and drops them when the window accepts. True when accepted.
bool drag_and_drop(QWidget* area, const QStringList& files)
{
    // Events go to the QWindow, not the widget, so Qt routes them to the widget under the position
    // as it does for platform drags.
    QWindow* window = area->window()->windowHandle();
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& file : files)
        urls << QUrl::fromLocalFile(file);
    data.setUrls(urls);
    // Window coordinates of the area's centre, the point over which the drag enters and drops.
    const QPoint position = area->mapTo(area->window(), area->rect().center());
    QDragEnterEvent enter(position, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &enter);
    // On a refused enter, a leave event ends the drag without a drop, as the platform does when
    // the pointer leaves.
    if (!enter.isAccepted()) {
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(window, &leave);
        return false;
    }
    QDropEvent drop(position, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &drop);
    return true;
}

// The recording time of each file, read with the exiftool command line.
QStringList recording_times(const QStringList& files)
{
    return exiftool_reader::values(files, QStringLiteral("ExifIFD:DateTimeOriginal"));
}

} // namespace

class tst_mainwindow_busy : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void input_during_a_run_changes_nothing_data();
    void input_during_a_run_changes_nothing();
    void drops_are_refused_while_loading_and_taken_afterwards();

private:
    QLineEdit* field(const char* name) const;
    void press_in_main_window(const QString& action);

    // Made fresh in each init and released in cleanup: answerer first, then driver, then the
    // temporary folder.
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<main_window_driver> driver;
    std::unique_ptr<modal_answerer> answerer;
    QStringList files;
};

void tst_mainwindow_busy::initTestCase()
{
    // Test mode makes QStandardPaths point to test locations instead of the user's own.
    QStandardPaths::setTestModeEnabled(true);
}

void tst_mainwindow_busy::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    // The first file gets the tag, and the others are byte copies of it, so all eight share
    // original_time.
    const QString first = dir->filePath(QStringLiteral("photo_0.jpg"));
    QVERIFY(test_files::make_media(first, QStringLiteral("jpg")));
    QVERIFY(test_files::set_tags(first, {QStringLiteral("-ExifIFD:DateTimeOriginal=") + original_time}));
    files = QStringList{first};
    for (int i = 1; i < file_count; ++i) {
        files << dir->filePath(QStringLiteral("photo_%1.jpg").arg(i));
        QVERIFY(QFile::copy(first, files.last()));
    }
    driver = std::make_unique<main_window_driver>();
    answerer = std::make_unique<modal_answerer>();
    // The window must be active for key clicks sent through its handle to reach the focused field.
    driver->window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(driver->window()));
}

void tst_mainwindow_busy::cleanup()
{
    // Checked before the answerer is reset, so any unexpected modal counted during the test fails
    // it.
    QCOMPARE(answerer->unexpected, 0);
    answerer.reset();
    driver.reset();
    dir.reset();
}

QLineEdit* tst_mainwindow_busy::field(const char* name) const
{
    return driver->window()->findChild<QLineEdit*>(QLatin1String(name));
}

// What an impatient user does while the window works: types a digit into the
// hour field, clicks the reset button, or presses Escape on the progress
// dialog first and then types.
void tst_mainwindow_busy::press_in_main_window(const QString& action)
{
    // Each input goes through the window handle; the click lands on the centre of the reset
    // button, mapped into window coordinates.
    QWindow* window = driver->window()->windowHandle();
    if (action == QLatin1String("reset")) {
        QPushButton* reset = driver->button("button_reset");
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, reset->mapTo(driver->window(), reset->rect().center()));
        return;
    }
    // Escape is sent to each visible progress dialog's own window, and then the code falls through
    // to typing, like the plain "type" case.
    if (action == QLatin1String("escape, then type")) {
        for (auto* dialog : driver->window()->findChildren<QProgressDialog*>())
            if (dialog->isVisible())
                QTest::keyClick(dialog->windowHandle(), Qt::Key_Escape);
    }
    QTest::keyClick(window, Qt::Key_0);
}

void tst_mainwindow_busy::input_during_a_run_changes_nothing_data()
{
    QTest::addColumn<QString>("run");
    QTest::addColumn<QString>("action");
    for (const char* run : {"load", "fix", "undo"})
        for (const char* action : {"type", "reset", "escape, then type"})
            QTest::addRow("%s: %s", run, action) << run << action;
}

void tst_mainwindow_busy::input_during_a_run_changes_nothing()
{
    QFETCH(QString, run);
    QFETCH(QString, action);
    MainWindow* window = driver->window();
    QLineEdit* hour = field("lineedit_hour");

    // For fix and undo the files are loaded first; for load the load itself is the run that gets
    // interrupted.
    if (run != QLatin1String("load"))
        driver->load(files);
    // The hour offset 1 is set and the hour field is focused, so a typed 0 that got through would
    // make it "10".
    driver->type_offset("hour", "1");
    hour->setFocus();
    // Undo needs a finished fix, so one runs before the progress dialog is looked up.
    if (run == QLatin1String("undo"))
        driver->click("button_fix_time");

    // Loading has its own dialog; fix and undo share the "Fixing time" one.
    QProgressDialog* progress =
        progress_dialog(window, run == QLatin1String("load") ? QStringLiteral("Loading files") : QStringLiteral("Fixing time"));
    QVERIFY(progress);
    bool progress_stayed = false;
    // At the run's first step the input arrives, and the dialog's visibility is recorded at that
    // moment.
    when_progress_reaches(progress, 1, [&] {
        press_in_main_window(action);
        progress_stayed = progress->isVisible();
    });

    if (run == QLatin1String("load"))
        driver->load(files);
    else if (run == QLatin1String("fix"))
        driver->click("button_fix_time");
    else
        driver->click("button_undo");
    // Proves the input came mid-run and did not close the progress; the next check proves the run
    // has ended.
    QVERIFY(progress_stayed);
    QVERIFY(!progress->isVisible());

    if (run == QLatin1String("load")) {
        QCOMPARE(driver->paths().size(), file_count);
        // Still "1": neither the typed 0 nor the reset click reached the field.
        QCOMPARE(hour->text(), QStringLiteral("1"));
        for (const auto& row : driver->rows())
            QCOMPARE(row.new_time, row.recording_time.addSecs(3600));
        return;
    }

    // A fix shifts 14:03:59 by one hour; an undo returns every file to original_time.
    const QString expected = run == QLatin1String("fix") ? QStringLiteral("2019:07:05 15:03:59") : original_time;
    QCOMPARE(recording_times(files), QStringList(QVector<QString>(file_count, expected).toList()));
    // Undo stays enabled only after a fix; after an undo it is disabled.
    QCOMPARE(driver->button("button_undo")->isEnabled(), run == QLatin1String("fix"));
}

void tst_mainwindow_busy::drops_are_refused_while_loading_and_taken_afterwards()
{
    QWidget* area = driver->window()->findChild<QWidget*>(QStringLiteral("widget_dropper"));
    // With file_count 8 the halves are files 0–3 and 4–7.
    const QStringList first_half = files.mid(0, file_count / 2);
    const QStringList second_half = files.mid(file_count / 2);

    // Starts true, so the check below also fails if the mid-load drop never happens.
    bool accepted_while_loading = true;
    when_progress_reaches(progress_dialog(driver->window(), QStringLiteral("Loading files")), 1,
                          [&] { accepted_while_loading = drag_and_drop(area, second_half); });
    driver->load(first_half);
    QVERIFY(!accepted_while_loading);
    // Only the first half was loaded; the dropped second half was not added.
    QCOMPARE(driver->paths().size(), first_half.size());

    // With loading over, the same drop is accepted and brings the count to 8.
    QVERIFY(drag_and_drop(area, second_half));
    QCOMPARE(driver->paths().size(), file_count);
}

int main(int argc, char* argv[])
{
    return run_main_window_test<tst_mainwindow_busy>(argc, argv, "Datewell-busy-test");
}

#include "tst_mainwindow_busy.moc"
