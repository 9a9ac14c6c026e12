// The question after a fix in which files could not be written: however many
// there are, the box fits the screen with its buttons in reach; each file is
// followed by ExifTool's reason; Escape keeps the other changes.
#include "app/failed_files_question.h"
#include "app/mainwindow.h"
#include "support/exiftool_reader.h"
#include "support/main_window_driver.h"
#include "support/main_window_test_main.h"
#include "support/modal_answerer.h"
#include "support/test_files.h"

#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

// Lets QList<failed_file> be a column of the data-driven tests.
Q_DECLARE_METATYPE(failed_file)

class tst_failed_files_question : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void list_names_each_file_and_its_reason_data();
    void list_names_each_file_and_its_reason();
    void headings_count_the_files_data();
    void headings_count_the_files();
    void answers_data();
    void answers();
    void many_failed_files_fit_the_screen_and_escape_keeps();
};

void tst_failed_files_question::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void tst_failed_files_question::list_names_each_file_and_its_reason_data()
{
    QTest::addColumn<QList<failed_file>>("files");
    QTest::addColumn<QString>("expected");
    // A name containing "%1" must come out as written, so the list text is not built by passing
    // names through QString::arg.
    QTest::newRow("no reasons") << QList<failed_file>{{"/a/1.jpg", ""}, {"/a/2 %1.jpg", ""}}
                                << "/a/1.jpg\n/a/2 %1.jpg";
    // Each reason line is indented by four spaces under its file; a file with an empty reason gets
    // no reason line at all.
    QTest::newRow("one reason") << QList<failed_file>{{"/a/1.jpg", "Error: File not found - /a/1.jpg"}, {"/a/2.jpg", ""}}
                                << "/a/1.jpg\n    Error: File not found - /a/1.jpg\n/a/2.jpg";
    // Blanks around each reason line are trimmed, and a trailing line break adds no empty line.
    QTest::newRow("reason of two lines, blanks around")
        << QList<failed_file>{{"/a/1.txt", "  Warning: x\nError: y  \n"}} << "/a/1.txt\n    Warning: x\n    Error: y";
    // A line break inside a name is the name's own: the lines after it are
    // neither indented nor trimmed, so that a name, and a command naming the
    // file, is copied as it is.
    QTest::newRow("line break in the file's name")
        << QList<failed_file>{{"/a/b\n c.jpg", "\"/a/b\n c.jpg\" may be damaged:\ncp -- '/a/b\n c.jpg.new' '/a/b\n c.jpg'\n"
                                                "then delete it."}}
        << "/a/b\n c.jpg\n    \"/a/b\n c.jpg\" may be damaged:\n    cp -- '/a/b\n c.jpg.new' '/a/b\n c.jpg'\n"
           "    then delete it.";
    // The folder's own line break appears inside the quoted text of both reason lines, and only
    // the starts of the reason's lines are indented.
    QTest::newRow("line break in the folder's name")
        << QList<failed_file>{{"/a\n/b.jpg", "Its folder \"/a\n\" cannot be written.\nSee \"/a\n/.d-1/b.jpg\"."}}
        << "/a\n/b.jpg\n    Its folder \"/a\n\" cannot be written.\n    See \"/a\n/.d-1/b.jpg\".";
}

void tst_failed_files_question::list_names_each_file_and_its_reason()
{
    QFETCH(QList<failed_file>, files);
    QFETCH(QString, expected);
    // The static list_text and the text in the box's text edit must agree, so the shown list is
    // exactly the built one.
    QCOMPARE(failed_files_question::list_text(files), expected);
    // Built with no parent and never shown; only its child widget's text is read.
    failed_files_question box(nullptr, files);
    QCOMPARE(box.findChild<QPlainTextEdit*>()->toPlainText(), expected);
}

void tst_failed_files_question::headings_count_the_files_data()
{
    using kind = failed_files_question::kind;
    QTest::addColumn<int>("which");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("heading");
    // A single file gets a heading without a number; two or more get their count in it.
    QTest::newRow("1 not fixed") << int(kind::fix_failed) << 1 << "The following file could not be fixed:";
    QTest::newRow("2 not fixed") << int(kind::fix_failed) << 2 << "The following 2 files could not be fixed:";
    // nothing_fixed uses the same heading as fix_failed.
    QTest::newRow("1 of none fixed") << int(kind::nothing_fixed) << 1 << "The following file could not be fixed:";
    QTest::newRow("1 not restored") << int(kind::undo_failed) << 1 << "The following file could not be restored:";
    QTest::newRow("2 not restored") << int(kind::undo_failed) << 2 << "The following 2 files could not be restored:";
    QTest::newRow("1 fixed, warned") << int(kind::written_with_warnings) << 1
                                     << "The following file was fixed, but ExifTool warned that it changed more in it:";
    QTest::newRow("2 restored, warned")
        << int(kind::restored_with_warnings) << 2
        << "The following 2 files were restored, but ExifTool warned of changes that the undo does not take back:";
    QTest::newRow("1 left out") << int(kind::left_out) << 1 << "The following file was left out:";
    QTest::newRow("2 left out") << int(kind::left_out) << 2 << "The following 2 files were left out:";
}

void tst_failed_files_question::headings_count_the_files()
{
    QFETCH(int, which);
    QFETCH(int, count);
    QFETCH(QString, heading);
    QList<failed_file> files;
    for (int i = 0; i < count; ++i)
        files << failed_file{QStringLiteral("/a/%1.jpg").arg(i), QString()};
    const failed_files_question box(nullptr, files, failed_files_question::kind(which));
    // section with 0, 0 takes the text before the first line break.
    QCOMPARE(box.text().section(QLatin1Char('\n'), 0, 0), heading);
}

void tst_failed_files_question::answers_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("undo");
    // Only the undo button makes ask_undo return true; Escape and closing from the title bar both
    // count as keeping.
    QTest::newRow("Keep changes") << "keep" << false;
    QTest::newRow("Undo Changes") << "undo" << true;
    QTest::newRow("Escape") << "escape" << false;
    QTest::newRow("title-bar close") << "close" << false;
}

void tst_failed_files_question::answers()
{
    QFETCH(QString, how);
    QFETCH(bool, undo);
    QString title, keep_text, undo_text, text;
    // The handler copies the box's texts before answering, because the box is gone once ask_undo
    // returns.
    test_support::on_next_modal([&](QWidget* modal) {
        auto* box = qobject_cast<failed_files_question*>(modal);
        QVERIFY(box);
        title = box->windowTitle();
        keep_text = box->keep_button()->text();
        undo_text = box->undo_button()->text();
        text = box->text();
        if (how == "keep")
            box->keep_button()->click();
        else if (how == "undo")
            box->undo_button()->click();
        else if (how == "escape")
            QTest::keyClick(box, Qt::Key_Escape);
        else
            box->close();
    });
    // The two files have no reasons, so the text lists bare paths, and the count 3 reappears as
    // "the other 3 files".
    QCOMPARE(failed_files_question::ask_undo(nullptr, {{"/a/1.jpg", ""}, {"/a/2.jpg", ""}}, 3), undo);
    QCOMPARE(title, QStringLiteral("Continue?"));
    QCOMPARE(keep_text, QStringLiteral("Keep changes"));
    QCOMPARE(undo_text, QStringLiteral("Undo Changes"));
    // The text is the heading, one line per path, an empty line, and then the question.
    QCOMPARE(text, QStringLiteral("The following 2 files could not be fixed:\n/a/1.jpg\n/a/2.jpg\n\n"
                                  " Do you want to keep the changes in the other 3 files?"));
}

void tst_failed_files_question::many_failed_files_fit_the_screen_and_escape_keeps()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString good = dir.filePath("good.jpg");
    QVERIFY(test_files::make_media(good, "jpg"));
    QVERIFY(test_files::set_tags(good, {"-ExifIFD:DateTimeOriginal=2019:07:05 14:03:59"}));
    QStringList files{good};
    // Sixty copies of the good file, named gone_00 up to gone_59 by the two-digit zero-padded arg.
    for (int i = 0; i < 60; ++i) {
        files << dir.filePath(QStringLiteral("gone_%1.jpg").arg(i, 2, 10, QLatin1Char('0')));
        QVERIFY(QFile::copy(good, files.last()));
    }

    main_window_driver driver;
    driver.load(files);
    // All 61 files must be loaded before the copies are deleted.
    QCOMPARE(driver.paths().size(), files.size());
    for (const QString& file : files.mid(1))
        QVERIFY(QFile::remove(file)); // their writes fail
    // A one-hour offset: the good file's 14:03:59 should become 15:03:59.
    driver.type_offset("hour", "1");

    QRect screen_area, box_area, keep_area, undo_area;
    bool seen = false;
    // Set before the click, since the click runs the question's modal loop and only the handler
    // can answer it.
    test_support::on_next_modal([&](QWidget* modal) {
        seen = true;
        screen_area = modal->screen()->availableGeometry();
        box_area = modal->frameGeometry();
        // Each button's area is taken in global coordinates so it can be compared with the screen;
        // any button not labelled "Keep changes" is taken as the undo button.
        for (auto* button : modal->findChildren<QPushButton*>()) {
            const QRect area(button->mapToGlobal(QPoint(0, 0)), button->size());
            (button->text() == "Keep changes" ? keep_area : undo_area) = area;
        }
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    driver.click("button_fix_time");

    QVERIFY(seen);
    QVERIFY2(box_area.height() <= screen_area.height(), qPrintable(QString::number(box_area.height())));
    QVERIFY(screen_area.contains(keep_area));
    QVERIFY2(screen_area.contains(undo_area), qPrintable(QStringLiteral("%1,%2 %3x%4 / box %5,%6 %7x%8").arg(undo_area.x()).arg(undo_area.y()).arg(undo_area.width()).arg(undo_area.height()).arg(box_area.x()).arg(box_area.y()).arg(box_area.width()).arg(box_area.height())));
    // Escape kept the change in the one file that was written.
    QVERIFY(driver.button("button_undo")->isEnabled());
    // 14:03:59 plus one hour: the one file that could be written still holds the shifted time.
    QCOMPARE(exiftool_reader::dump(good).value("ExifIFD:DateTimeOriginal"), QStringLiteral("2019:07:05 15:03:59"));
}

int main(int argc, char* argv[])
{
    return run_main_window_test<tst_failed_files_question>(argc, argv, "Datewell-failed-files-test");
}

#include "tst_failed_files_question.moc"
