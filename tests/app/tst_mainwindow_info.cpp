// The main window's info bar: the settings action's restart question, and the
// About box with its ExifTool credit.
#include "app/dialog_settings.h"
#include "app/mainwindow.h"

#include "support/modal_answerer.h"

#include "orv/dialog_3rd_part_lib_info.h"
#include "orv/dialog_about.h"
#include "orv/label.h"

#include <QComboBox>
#include <QLabel>
#include <QSettings>
#include <QStandardPaths>
#include <QtTest>

namespace {

// Picks a language in the open settings dialog (or nothing with an empty
// suffix) and closes it.
void choose_language_and_close(const QString& suffix)
{
    // The callback receives the modal that the slot opens next, which must be the settings dialog.
    test_support::on_next_modal([suffix](QWidget* modal) {
        auto* dialog = qobject_cast<dialog_settings*>(modal);
        QVERIFY(dialog);
        // An empty suffix leaves the language box as it is.
        if (!suffix.isEmpty()) {
            auto* box = dialog->findChild<QComboBox*>();
            // findData picks the entry whose item data equals the suffix.
            box->setCurrentIndex(box->findData(suffix));
        }
        // Although the dialog is rejected, the tests below expect a changed language to be stored
        // and the restart question to be asked.
        dialog->reject();
    });
}

} // namespace

class tst_mainwindow_info : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void settings_question_only_after_a_change_data();
    void settings_question_only_after_a_change();
    void quit_now_ends_the_event_loop();
    void closing_the_language_question_keeps_running_data();
    void closing_the_language_question_keeps_running();
    void about_box_credits_exiftool();

private:
    // One window, made once in initTestCase and shared by all the test functions.
    std::unique_ptr<MainWindow> window;
};

void tst_mainwindow_info::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // These names place the QSettings file and supply the "2.1.2" that the About box shows.
    QCoreApplication::setOrganizationName("Orvane");
    QCoreApplication::setApplicationName("Datewell-info-test");
    QCoreApplication::setApplicationVersion("2.1.2");
    window = std::make_unique<MainWindow>(nullptr);
    window->show();
}

void tst_mainwindow_info::init()
{
    // Each test starts with no stored "lang" key.
    QSettings().clear();
}

void tst_mainwindow_info::settings_question_only_after_a_change_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<bool>("asked");
    // With nothing stored or chosen, no question is asked and "lang" is never written.
    QTest::newRow("untouched") << QString() << QString() << false;
    QTest::newRow("english to german") << "en" << "de" << true;
    QTest::newRow("german to english") << "de" << "en" << true;
}

void tst_mainwindow_info::settings_question_only_after_a_change()
{
    QFETCH(QString, stored);
    QFETCH(QString, chosen);
    QFETCH(bool, asked);
    if (!stored.isEmpty())
        QSettings().setValue("lang", stored);

    modal_answerer answerer;
    choose_language_and_close(chosen);
    // Queued before the slot runs, because the slot blocks in its modal dialogs.
    answerer.queue(QMessageBox::Yes); // "Continue working"
    // Calls the slot by name; invokeMethod returns false if no such slot exists.
    QVERIFY(QMetaObject::invokeMethod(window.get(), "on_button_settings_clicked"));

    QCOMPARE(answerer.seen.size(), asked ? 1 : 0);
    if (asked) {
        QCOMPARE(answerer.seen[0].title, QStringLiteral("Application language changed"));
        QCOMPARE(answerer.seen[0].text, QStringLiteral("The application language has been changed.\n"
                                                       "The application needs to be restarted to use the new language."));
        QCOMPARE(answerer.seen[0].yes_text, QStringLiteral("Continue working"));
        QCOMPARE(answerer.seen[0].no_text, QStringLiteral("Quit now"));
        QCOMPARE(QSettings().value("lang").toString(), chosen);
    } else {
        // An untouched dialog must not write a default language.
        QVERIFY(!QSettings().contains("lang"));
    }
}

void tst_mainwindow_info::quit_now_ends_the_event_loop()
{
    modal_answerer answerer;
    choose_language_and_close("de");
    answerer.queue(QMessageBox::No); // "Quit now"
    // Deferred, so that the slot runs inside the exec below and its quit ends that exec.
    QTimer::singleShot(0, window.get(), [this] {
        QMetaObject::invokeMethod(window.get(), "on_button_settings_clicked");
    });
    // Ends only through the slot's quit (or the guard, which fails the test).
    QTimer guard;
    guard.setSingleShot(true);
    // The guard's exit code 1 makes the comparison with 0 fail.
    connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    guard.start(60000);
    QCOMPARE(QCoreApplication::exec(), 0);
    QCOMPARE(answerer.seen.size(), 1);
}

void tst_mainwindow_info::closing_the_language_question_keeps_running_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("escape key") << true;
    QTest::newRow("title-bar close") << false;
}

void tst_mainwindow_info::closing_the_language_question_keeps_running()
{
    QFETCH(bool, escape);
    // English is stored, so choosing German is a change that raises the question.
    QSettings().setValue("lang", "en");

    bool box_seen = false;
    test_support::on_next_modal([&](QWidget* modal) {
        auto* dialog = qobject_cast<dialog_settings*>(modal);
        QVERIFY(dialog);
        auto* languages = dialog->findChild<QComboBox*>();
        languages->setCurrentIndex(languages->findData("de"));
        // Registered inside the settings callback before the reject, so it catches the message box
        // that follows.
        test_support::on_next_modal([&](QWidget* box) {
            box_seen = qobject_cast<QMessageBox*>(box) != nullptr;
            if (escape)
                QTest::keyClick(box, Qt::Key_Escape);
            else
                box->close();
        });
        dialog->reject();
    });

    // A quit inside the slot ends this loop with 0 before it reaches its own exit.
    QEventLoop loop;
    QTimer::singleShot(0, window.get(), [&] {
        QMetaObject::invokeMethod(window.get(), "on_button_settings_clicked");
        // Queued only after the slot returns, so exit code 7 shows the slot did not quit.
        QTimer::singleShot(0, &loop, [&] { loop.exit(7); });
    });
    QCOMPARE(loop.exec(), 7);
    QVERIFY(box_seen);
}

void tst_mainwindow_info::about_box_credits_exiftool()
{
    QStringList credit;
    QString version;
    test_support::on_next_modal([&](QWidget* modal) {
        auto* about = qobject_cast<orv::dialog_about*>(modal);
        QVERIFY(about);
        for (auto* label : about->findChildren<QLabel*>())
            if (label->text().startsWith("2.1.2"))
                version = label->text();
        // about is captured by value for the nested callback that handles the library box.
        test_support::on_next_modal([&, about](QWidget* box) {
            auto* libraries = qobject_cast<orv::dialog_3rd_part_lib_info*>(box);
            QVERIFY(libraries);
            // The library box must be a child of the About box.
            QCOMPARE(libraries->parent(), about);
            for (auto* label : libraries->findChildren<QLabel*>())
                credit << label->text();
            libraries->reject();
            about->reject();
        });
        // Clicking the clickable label opens the library box as the next modal.
        QTest::mouseClick(about->findChild<orv::clickable_label*>(), Qt::LeftButton);
    });
    QVERIFY(QMetaObject::invokeMethod(window.get(), "on_button_about_clicked"));

    // QT_POINTER_SIZE * 8 gives 64 on a 64-bit build, so the expected text is "2.1.2 - 64 Bit".
    QCOMPARE(version, QStringLiteral("2.1.2 - %1 Bit").arg(QT_POINTER_SIZE * 8));
    // On failure, every label text is shown, joined by '|'.
    QVERIFY2(credit.contains("Exiftool"), qPrintable(credit.join('|')));
    QVERIFY(std::any_of(credit.begin(), credit.end(),
                        [](const QString& text) { return text.startsWith("Datewell uses Exiftool by "); }));
}

QTEST_MAIN(tst_mainwindow_info)
#include "tst_mainwindow_info.moc"
