// The main window as it stands after construction, and loading and reset.
#include "app/mainwindow.h"
#include "support/main_window_driver.h"
#include "support/main_window_test_main.h"
#include "support/message_capture.h"
#include "support/modal_answerer.h"
#include "support/test_files.h"

#include <QDir>
#include <QAbstractItemView>
#include <QFileDialog>
#include <QLabel>
#include <QHeaderView>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

// Each test gets cleared settings, a new temporary folder and a new main window from init; cleanup
// destroys the window before the folder.
class tst_mainwindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void window_at_start();
    void buttons_data();
    void buttons();
    void drop_area_picture_follows_language_data();
    void drop_area_picture_follows_language();
    void table_at_start();
    void repeated_paths_leave_one_row();
    void open_request_for_folder_adds_its_visible_files();
    void empty_lists_load_and_fix_nothing_and_close_progress();
    void reset_empties_table_and_offset_but_keeps_undo();
    void open_file_dialog_filter_and_cancel();
    void chosen_folder_is_remembered();
    void construction_is_quiet();
    void open_file_dialog_is_readable_and_starts_empty_data();
    void open_file_dialog_is_readable_and_starts_empty();
    void load_and_quit_keys();

private:
    // Held by pointer so init can make a new one for each test and cleanup can choose the order of
    // destruction.
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<main_window_driver> driver;
};

void tst_mainwindow::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void tst_mainwindow::init()
{
    // Cleared before the window is made, because its construction reads "lang" and
    // "last_load_path".
    QSettings().clear();
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    driver = std::make_unique<main_window_driver>();
}

void tst_mainwindow::cleanup()
{
    driver.reset();
    dir.reset();
}

void tst_mainwindow::window_at_start()
{
    MainWindow* window = driver->window();
    QCOMPARE(window->size(), QSize(800, 700));
    QCOMPARE(window->minimumSize(), QSize(800, 600));
    QCOMPARE(window->windowTitle(), QString("Datewell"));
    QCOMPARE(window->findChild<QWidget*>("widget_dropper")->size(), QSize(300, 215));
    QCOMPARE(window->findChild<QWidget*>("widget_logo")->height(), 66);

    // Info bar above the header bar above the content.
    const auto top_of = [window](const char* name) {
        QWidget* widget = window->findChild<QWidget*>(name);
        return widget->mapTo(window, QPoint(0, 0)).y();
    };
    // Tops are compared in window coordinates, since the widgets sit in different parents.
    QVERIFY(top_of("widget_info") < top_of("widget_logo"));
    QVERIFY(top_of("widget_logo") < top_of("widget_content"));
    // The offset strip above the format chooser, both right of the drop area, the table below.
    QVERIFY(top_of("widget_time_adjust") < top_of("widget_datetime_format"));
    QVERIFY(top_of("widget_dropper") < top_of("tableView"));
    // Starts at or right of x = 300, the drop area's width checked above.
    QVERIFY(window->findChild<QWidget*>("widget_time_adjust")->mapTo(window, QPoint(0, 0)).x() >= 300);

    // Exactly two progress dialogs exist; both are hidden at start and carry the same title.
    QProgressDialog* dialogs[] = {nullptr, nullptr};
    int count = 0;
    for (QProgressDialog* dialog : window->findChildren<QProgressDialog*>())
        if (count < 2)
            dialogs[count++] = dialog;
    QCOMPARE(count, 2);
    for (QProgressDialog* dialog : dialogs) {
        QVERIFY(!dialog->isVisible());
        QCOMPARE(dialog->windowTitle(), QString("Please Wait"));
    }

    // The year field has the focus once the window is active.
    QApplication::setActiveWindow(window);
    QCOMPARE(QApplication::focusWidget(), window->findChild<QLineEdit*>("lineedit_year"));
}

void tst_mainwindow::buttons_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("tooltip");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("bar");
    // bar names the widget the button must lie inside; undo starts disabled because nothing has
    // been written yet.
    QTest::newRow("settings") << "button_settings" << QSize(23, 22) << "Change application settings" << true << "widget_info";
    QTest::newRow("about") << "button_about" << QSize(23, 22) << "Show information about the application" << true << "widget_info";
    QTest::newRow("help") << "button_help" << QSize(23, 22) << "Show documentation, shortcuts and usage information" << true << "widget_info";
    QTest::newRow("fix") << "button_fix_time" << QSize(120, 46) << "Apply changes to the timestamps of the images" << true << "widget_logo";
    QTest::newRow("undo") << "button_undo" << QSize(46, 46) << "Undo the last set of timestamp changes" << false << "widget_logo";
    QTest::newRow("load") << "button_load_images" << QSize(23, 22) << "Load images" << true << "dropper_controls";
    QTest::newRow("reset") << "button_reset" << QSize(23, 22) << "Clear list of loaded images" << true << "dropper_controls";
}

void tst_mainwindow::buttons()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);
    QFETCH(QString, tooltip);
    QFETCH(bool, enabled);
    QFETCH(QString, bar);
    QPushButton* button = driver->button(name.toLatin1().constData());
    QVERIFY(button);
    QCOMPARE(button->size(), size);
    QCOMPARE(button->toolTip(), tooltip);
    QCOMPARE(button->isEnabled(), enabled);
    QVERIFY(driver->window()->findChild<QWidget*>(bar)->isAncestorOf(button));
}

void tst_mainwindow::drop_area_picture_follows_language_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("picture");
    QTest::newRow("de") << "de" << "de";
    QTest::newRow("en") << "en" << "en";
    QTest::newRow("a language Datewell does not have") << "fr" << "en";
}

void tst_mainwindow::drop_area_picture_follows_language()
{
    QFETCH(QString, language);
    QFETCH(QString, picture);
    QSettings().setValue("lang", language);
    // A second window made after "lang" is stored, because the drop picture is chosen when the
    // window is built.
    main_window_driver other;
    const QString sheet = other.window()->findChild<QWidget*>("widget")->styleSheet();
    QVERIFY2(sheet.contains(QString("url(:/images/drop_images_here_%1.png)").arg(picture)), qPrintable(sheet));
    // The named picture must also exist among the resources.
    QVERIFY(!QPixmap(QString(":/images/drop_images_here_%1.png").arg(picture)).isNull());
}

void tst_mainwindow::table_at_start()
{
    QTableView* table = driver->table();
    QHeaderView* header = table->horizontalHeader();
    QCOMPARE(header->sortIndicatorSection(), 0);
    QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
    QCOMPARE(header->sectionResizeMode(0), QHeaderView::Fixed);
    QCOMPARE(header->sectionResizeMode(1), QHeaderView::Stretch);
    QCOMPARE(header->sectionResizeMode(2), QHeaderView::Stretch);
    QVERIFY(!table->verticalHeader()->isVisible());
    QCOMPARE(table->selectionMode(), QAbstractItemView::NoSelection);
    QCOMPARE(driver->model()->rowCount(), 0);

    // A click on the new-time column is refused: the indicator goes back.
    header->setSortIndicator(2, Qt::DescendingOrder);
    QCOMPARE(header->sortIndicatorSection(), 0);
    QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
}

void tst_mainwindow::repeated_paths_leave_one_row()
{
    const QString b = dir->path() + "/b.jpg", a = dir->path() + "/a.jpg";
    QVERIFY(test_files::make_media(a, "jpg"));
    QVERIFY(test_files::make_media(b, "jpg"));
    // b twice, a, then a again: one row per path, sorted by name.
    driver->load({b, b, a});
    driver->load({a});
    QCOMPARE(driver->paths(), (QStringList{a, b})); // sorted by name again
}

void tst_mainwindow::open_request_for_folder_adds_its_visible_files()
{
    QDir folder(dir->path());
    QVERIFY(folder.mkdir("sub"));
    for (const char* name : {"z.jpg", "notes.txt", ".hidden.jpg", "sub/deep.jpg"})
        QVERIFY(test_files::make_media(folder.filePath(name), "jpg"));
    driver->open_request(dir->path());
    // Only the folder's direct, non-hidden files are added, whatever their extension; sub's
    // content is not.
    QCOMPARE(driver->paths(), (QStringList{folder.filePath("notes.txt"), folder.filePath("z.jpg")}));

    // A single file is loaded whatever its name, a missing one not at all.
    driver->open_request(folder.filePath("sub/deep.jpg"));
    driver->open_request(folder.filePath("missing.jpg"));
    // deep.jpg makes a third row; the missing file adds none.
    QCOMPARE(driver->model()->rowCount(), 3);
}

void tst_mainwindow::empty_lists_load_and_fix_nothing_and_close_progress()
{
    driver->load({});
    // A dropped web address adds no row; the waits let any queued work run first.
    driver->drop({QUrl("https://example.com/photo.jpg")});
    QTest::qWait(50);
    QCOMPARE(driver->model()->rowCount(), 0);

    // A fix of an empty table writes nothing and leaves no dialog behind either.
    driver->click("button_fix_time");
    QTest::qWait(50);
    QVERIFY(!driver->button("button_undo")->isEnabled());
    for (QProgressDialog* dialog : driver->window()->findChildren<QProgressDialog*>())
        QVERIFY(!dialog->isVisible());
}

void tst_mainwindow::reset_empties_table_and_offset_but_keeps_undo()
{
    const QString a = dir->path() + "/a.jpg";
    QVERIFY(test_files::make_media(a, "jpg"));
    driver->load({a});
    driver->type_offset("hour", "3");
    driver->type_offset("timezone", "1.5");
    driver->click("button_reset");
    QCOMPARE(driver->model()->rowCount(), 0);
    for (QLineEdit* field : driver->window()->findChildren<QLineEdit*>(QRegularExpression("^lineedit_")))
        QVERIFY2(field->text().isEmpty(), qPrintable(field->objectName()));
    // No change was written before the reset, so undo is still disabled.
    QVERIFY(!driver->button("button_undo")->isEnabled());

    // The offset starts from zero again for the next files.
    driver->load({a});
    const auto rows = driver->rows();
    QCOMPARE(rows.size(), 1);
    // With the offset back at zero, the new time equals the recording time.
    QCOMPARE(rows[0].new_time, rows[0].recording_time);
}

namespace {

// Closes the open-file dialog from a timer and reports what it showed.
struct file_dialog_answer
{
    // Filled from the dialog when it opens.
    QStringList filters;
    QString folder;
    QStringList choose; // empty: cancel
};

void answer_file_dialog(file_dialog_answer* answer)
{
    // Runs on the next modal widget; anything but a file dialog is left alone.
    test_support::on_next_modal([answer](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog)
            return;
        answer->filters = dialog->nameFilters();
        answer->folder = dialog->directory().absolutePath();
        if (answer->choose.isEmpty()) {
            dialog->reject();
            return;
        }
        // Typed into the name field as a user would: the folder, then the quoted names.
        dialog->setDirectory(QFileInfo(answer->choose.first()).absolutePath());
        QStringList names;
        for (const QString& path : answer->choose)
            names << '"' + QFileInfo(path).fileName() + '"';
        if (auto* name_field = dialog->findChild<QLineEdit*>("fileNameEdit"))
            name_field->setText(names.join(' '));
        QMetaObject::invokeMethod(dialog, "accept");
        // Still visible means the names were not accepted.
        if (dialog->isVisible())
            dialog->reject(); // the test then fails instead of waiting forever
    });
}

} // namespace

void tst_mainwindow::open_file_dialog_filter_and_cancel()
{
    file_dialog_answer answer;
    answer_file_dialog(&answer);
    driver->click("button_load_images");
    QCOMPARE(answer.filters.size(), 1);
    const QString filter = answer.filters.first();
    QVERIFY2(filter.startsWith("Supported Files(*.360 *.3g2 "), qPrintable(filter));
    QVERIFY2(filter.endsWith("*.xmp )"), qPrintable(filter));
    // 104 patterns in one filter, from *.360 up to *.xmp, with jpg and cr3 in it and bmp absent.
    QCOMPARE(filter.count("*."), 104);
    QVERIFY(filter.contains(" *.jpg ") && filter.contains(" *.cr3 ") && !filter.contains("*.bmp"));
    // The Pictures folder is the one main creates in the test's home.
    QCOMPARE(answer.folder, QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
    QCOMPARE(driver->model()->rowCount(), 0);
    // Cancelling adds no rows and stores no folder.
    QVERIFY(!QSettings().contains("last_load_path"));
}

void tst_mainwindow::chosen_folder_is_remembered()
{
    QDir folder(dir->path());
    QVERIFY(folder.mkdir("photos"));
    const QString a = folder.filePath("photos/a.jpg"), b = folder.filePath("photos/b.jpg");
    QVERIFY(test_files::make_media(a, "jpg"));
    QVERIFY(test_files::make_media(b, "jpg"));

    file_dialog_answer answer{{}, {}, {a, b}};
    answer_file_dialog(&answer);
    driver->click("button_load_images");
    QCOMPARE(driver->paths(), (QStringList{a, b}));
    // The folder of the chosen files is stored under "last_load_path".
    QCOMPARE(QSettings().value("last_load_path").toString(), folder.filePath("photos"));

    // A new window (as after a restart) opens the dialog there.
    main_window_driver restarted;
    file_dialog_answer second;
    answer_file_dialog(&second);
    restarted.click("button_load_images");
    // The new window reads the stored folder and opens the dialog there.
    QCOMPARE(second.folder, folder.filePath("photos"));
}

void tst_mainwindow::construction_is_quiet()
{
    test_support::message_capture capture;
    main_window_driver another;
    // Nothing may be logged while a window is built.
    QVERIFY2(capture.messages().isEmpty(), qPrintable(capture.messages().join('\n')));
}

namespace {

// The contrast ratio of two colours (1 to 21), as accessibility guides define it.
double contrast(const QColor& a, const QColor& b)
{
    auto luminance = [](const QColor& c) {
        // Each sRGB channel is made linear before weighting; black against white gives luminances
        // 0 and 1, so (1 + 0.05) / (0 + 0.05) = 21.
        auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

void tst_mainwindow::open_file_dialog_is_readable_and_starts_empty_data()
{
    QTest::addColumn<QString>("remembered"); // relative to the test folder; empty: nothing stored
    QTest::addColumn<bool>("remembered_exists");
    QTest::addColumn<bool>("pictures_exist");
    QTest::addColumn<QString>("expected"); // "remembered", "pictures" or "home"
    QTest::newRow("remembered folder") << "photos" << true << true << "remembered";
    QTest::newRow("remembered folder gone") << "photos" << false << true << "pictures";
    QTest::newRow("nothing remembered") << "" << false << true << "pictures";
    QTest::newRow("no pictures folder either") << "photos" << false << false << "home";
}

void tst_mainwindow::open_file_dialog_is_readable_and_starts_empty()
{
    QFETCH(QString, remembered);
    QFETCH(bool, remembered_exists);
    QFETCH(bool, pictures_exist);
    QFETCH(QString, expected);
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // For the empty row this names the test folder itself, but nothing is stored or created for
    // it.
    const QString remembered_path = dir->filePath(remembered);
    if (remembered_exists)
        QVERIFY(QDir().mkpath(remembered_path));
    if (!remembered.isEmpty())
        QSettings().setValue("last_load_path", remembered_path);
    if (!pictures_exist)
        QVERIFY(QDir(pictures).removeRecursively());
    main_window_driver window; // reads the remembered folder when it is made

    QString folder, name;
    double label_contrast = 0, list_contrast = 0;
    test_support::on_next_modal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY(dialog);
        folder = dialog->directory().absolutePath();
        name = dialog->findChild<QLineEdit*>("fileNameEdit")->text();
        auto* label = dialog->findChild<QLabel*>("lookInLabel");
        label_contrast = contrast(label->palette().color(label->foregroundRole()), dialog->palette().color(QPalette::Window));
        auto* list = dialog->findChild<QAbstractItemView*>("listView");
        list_contrast = contrast(list->palette().color(QPalette::Text), list->palette().color(QPalette::Base));
        dialog->reject();
    });
    window.click("button_load_images");
    if (!pictures_exist)
        QVERIFY(QDir().mkpath(pictures));

    const QString expected_folder = expected == "remembered" ? remembered_path
        : expected == "pictures"                              ? pictures
                                                              : QDir::homePath();
    // 4.5 is the minimum contrast for normal text in the WCAG guidelines.
    QVERIFY2(label_contrast >= 4.5, qPrintable(QString::number(label_contrast)));
    QVERIFY2(list_contrast >= 4.5, qPrintable(QString::number(list_contrast)));
    QCOMPARE(folder, QDir(expected_folder).absolutePath());
    // The name field starts empty.
    QCOMPARE(name, QString());
}

void tst_mainwindow::load_and_quit_keys()
{
    // Ctrl+O opens the open-file dialog, as the load button does.
    file_dialog_answer answer;
    answer_file_dialog(&answer);
    // Sent to the window's handle, as a keyboard shortcut would arrive.
    QTest::keyClick(driver->window()->windowHandle(), Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(answer.filters.size(), 1);

    // Ctrl+Q quits: the main window closes, which ends the program.
    driver->window()->activateWindow();
    // Waits until the window is active, so the shortcut reaches it.
    QVERIFY(QTest::qWaitForWindowActive(driver->window()));
    QTest::keyClick(driver->window()->windowHandle(), Qt::Key_Q, Qt::ControlModifier);
    // Ctrl+Q closes the window, so it is no longer visible.
    QVERIFY(!driver->window()->isVisible());
}

int main(int argc, char* argv[])
{
    // A Pictures folder in the test's own home, for the first open-file dialog.
    QDir::home().mkdir("Pictures");
    // Runs the test class with the application named "Datewell".
    return run_main_window_test<tst_mainwindow>(argc, argv, "Datewell");
}

#include "tst_mainwindow.moc"
