// The fix and the undo write a file only from what that file holds when they
// write it, never copy or hide its metadata, and name every file they leave
// alone or write with a warning. Real files, the real ExifTool.
#include "app/mainwindow.h"
#include "support/child_process.h"
#include "support/exiftool_reader.h"
#include "support/main_window_driver.h"
#include "support/modal_answerer.h"
#include "support/shared_exiftool.h"
#include "support/test_files.h"
#include "support/unusual_files.h"
#include "support/window_test_fixture.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QScopeGuard>
#include <QUrl>
#include <QtTest>

#include <cstdio>

using exiftool_reader::tag_dump;

namespace {

// Creates a JPEG and then sets its DateTimeOriginal. It fails if either step fails, and because of
// the &&, the tags are not set when the file could not be made.
bool make_jpeg(const QString& path, const QString& date_time_original)
{
    return test_files::make_media(path, QStringLiteral("jpg"))
           && test_files::set_tags(path, {QStringLiteral("-ExifIFD:DateTimeOriginal=") + date_time_original});
}

// How often `tag` ("XMP-photoshop:DateCreated") stands in the file, copies in
// other places included, and what "exiftool -validate" warns of.
struct exiftool_view
{
    // Occurrences of the tag counted across the whole file.
    int copies = 0;
    // The text of "exiftool -validate" for the file.
    QString validation;
};

exiftool_view view_of(const QString& path, const QString& tag)
{
    return {exiftool_reader::copies(path, tag), exiftool_reader::validation(path)};
}

// Puts `replacement`'s contents at `path`: in place (the same inode, as "cp"
// does) or by moving the file over it (a new inode, as "mv" does).
bool replace(const QString& path, const QString& replacement, bool in_place)
{
    // rename puts replacement's entry, with its own inode, at path, and the name replacement no
    // longer exists afterwards.
    if (!in_place)
        return std::rename(QFile::encodeName(replacement).constData(), QFile::encodeName(path).constData()) == 0;
    const QByteArray bytes = test_files::bytes(replacement);
    QFile file(path);
    // Truncates the existing file and writes the new bytes into the same inode. It succeeds only
    // when every byte has been written.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

} // namespace

// window_test_fixture supplies the set_up and tear_down pair, the driver, the answerer of message
// boxes, and the per-test folder with path_of.
class tst_fix_from_file : public QObject, private window_test_fixture
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void file_replaced_after_loading_is_left_alone_data();
    void file_replaced_after_loading_is_left_alone();
    void file_replaced_after_the_fix_is_not_undone_data();
    void file_replaced_after_the_fix_is_not_undone();
    void png_chunks_after_the_image_data_stay_single();
    void iptc_in_a_trailer_is_shifted_and_restored();
    void rows_without_a_time_are_named();
    void write_warnings_are_shown_beside_the_file();
    void write_warnings_are_still_told_after_the_undo();
    void write_warnings_are_told_when_the_changes_are_kept();
    void write_warnings_of_every_file_are_told_after_the_undo_button();
    void nothing_to_keep_when_no_file_was_fixed();
    void files_left_out_at_load_are_named_data();
    void files_left_out_at_load_are_named();

private:
    // The files are made and read back through one ExifTool.
    test_support::shared_exiftool exiftool;
};

void tst_fix_from_file::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void tst_fix_from_file::init()
{
    // QtTest calls init before each test function, so each one starts with a fresh window and
    // folder.
    set_up();
}

void tst_fix_from_file::cleanup()
{
    // Runs after each test function, pairing with set_up in init.
    tear_down();
}

void tst_fix_from_file::file_replaced_after_loading_is_left_alone_data()
{
    QTest::addColumn<QString>("how"); // "in place", "moved over" or "deleted"
    QTest::addColumn<QString>("reason");
    // Both a change to the same inode and a new inode are expected to count as a change since
    // loading.
    QTest::newRow("copied over in place") << "in place" << "has changed since it was loaded";
    QTest::newRow("moved over") << "moved over" << "has changed since it was loaded";
    QTest::newRow("deleted") << "deleted" << "no longer exists";
}

void tst_fix_from_file::file_replaced_after_loading_is_left_alone()
{
    QFETCH(QString, how);
    QFETCH(QString, reason);
    const QString loaded = path_of("loaded.jpg"), other = path_of("other.jpg"), replacement = path_of("new.jpg");
    QVERIFY(make_jpeg(loaded, "2019:07:05 14:03:59"));
    QVERIFY(make_jpeg(other, "2019:07:05 14:03:59"));
    QVERIFY(make_jpeg(replacement, "2001:01:01 01:01:01"));
    // Kept so that the test can check the replaced file was left byte for byte as it was.
    const QByteArray replacement_bytes = test_files::bytes(replacement);

    driver->load({loaded, other});
    // The offset is typed before the file is changed, so the change happens between loading and
    // fixing.
    driver->type_offset("hour", "1");
    if (how == "deleted")
        QVERIFY(QFile::remove(loaded));
    else
        QVERIFY(replace(loaded, replacement, how == "in place"));

    // Answers are queued before the click, because the click runs the modal boxes.
    answerer->queue(QMessageBox::Yes); // keep the changes in the other file
    driver->click("button_fix_time");
    QCOMPARE(answerer->seen.size(), 1);
    const QString text = answerer->seen[0].text;
    // The failed path comes right after the heading, with its reason indented by four spaces on
    // the next line.
    QVERIFY2(text.startsWith("The following file could not be fixed:\n" + loaded + "\n    "), qPrintable(text));
    QVERIFY2(text.contains(reason), qPrintable(text));

    // A deleted file has no bytes to compare; it only has to stay gone.
    if (how != "deleted")
        QCOMPARE(test_files::bytes(loaded), replacement_bytes);
    // The other file was shifted by one hour, from 14:03:59 to 15:03:59.
    QCOMPARE(exiftool_reader::dates(other).value("ExifIFD:DateTimeOriginal"), QString("2019:07:05 15:03:59"));
    // Undo stays enabled because one file was written.
    QVERIFY(driver->button("button_undo")->isEnabled());
}

void tst_fix_from_file::file_replaced_after_the_fix_is_not_undone_data()
{
    QTest::addColumn<bool>("in_place");
    QTest::newRow("copied over in place") << true;
    QTest::newRow("moved over") << false;
}

void tst_fix_from_file::file_replaced_after_the_fix_is_not_undone()
{
    QFETCH(bool, in_place);
    const QString fixed = path_of("fixed.jpg"), replacement = path_of("new.jpg");
    QVERIFY(make_jpeg(fixed, "2019:07:05 14:03:59"));
    QVERIFY(make_jpeg(replacement, "2001:01:01 01:01:01"));
    const QByteArray replacement_bytes = test_files::bytes(replacement);

    driver->load({fixed});
    driver->type_offset("hour", "1");
    driver->click("button_fix_time");
    // A fix without failures asks nothing.
    QVERIFY(answerer->seen.isEmpty());
    QVERIFY(replace(fixed, replacement, in_place));

    // Ok dismisses the report of the file the undo left alone.
    answerer->queue(QMessageBox::Ok);
    driver->click("button_undo");
    QCOMPARE(answerer->seen.size(), 1);
    QVERIFY2(answerer->seen[0].text.contains("has changed since it was fixed"), qPrintable(answerer->seen[0].text));
    // The undo did not touch the file that replaced the fixed one.
    QCOMPARE(test_files::bytes(fixed), replacement_bytes);
}

void tst_fix_from_file::png_chunks_after_the_image_data_stay_single()
{
    const QString path = path_of("late_xmp.png");
    // The XMP date sits in a PNG chunk after the image data.
    QVERIFY(unusual_files::write_png_with_xmp_after_image_data(path, "2015-06-07T08:09:10"));
    const tag_dump before = exiftool_reader::dates(path);
    QCOMPARE(before.value("XMP-photoshop:DateCreated"), QString("2015:06:07 08:09:10"));

    driver->load({path});
    driver->type_offset("hour", "1");
    driver->click("button_fix_time");
    exiftool_view fixed = view_of(path, "XMP-photoshop:DateCreated");
    // The fix changes the one existing copy rather than adding a second one, and validation
    // reports no duplicate.
    QCOMPARE(fixed.copies, 1);
    QVERIFY2(!fixed.validation.contains("Duplicate"), qPrintable(fixed.validation));
    QCOMPARE(exiftool_reader::dates(path).value("XMP-photoshop:DateCreated"), QString("2015:06:07 09:09:10"));

    driver->click("button_undo");
    fixed = view_of(path, "XMP-photoshop:DateCreated");
    QCOMPARE(fixed.copies, 1);
    QVERIFY2(!fixed.validation.contains("Duplicate"), qPrintable(fixed.validation));
    // After the undo, the whole date dump matches the one taken before the fix.
    QCOMPARE(exiftool_reader::dates(path), before);
    QVERIFY(answerer->seen.isEmpty());
}

void tst_fix_from_file::iptc_in_a_trailer_is_shifted_and_restored()
{
    const QString path = path_of("afcp.jpg");
    // The IPTC date and time sit in a trailer after the image instead of in the JPEG's own
    // segment.
    QVERIFY(unusual_files::write_jpeg_with_afcp_iptc(path, "2019:07:05 14:03:59", "20190705", "140359+0200"));
    const tag_dump before = exiftool_reader::dates(path);
    QCOMPARE(before.value("IPTC2:TimeCreated"), QString("14:03:59+02:00"));

    driver->load({path});
    driver->type_offset("hour", "1");
    // Besides the hour, the timezone offset moves by one: +02:00 becomes +03:00 while the time
    // goes from 14:03:59 to 15:03:59.
    driver->type_offset("timezone", "1");
    driver->click("button_fix_time");
    QVERIFY(answerer->seen.isEmpty());
    const tag_dump fixed = exiftool_reader::dates(path);
    QCOMPARE(fixed.value("ExifIFD:DateTimeOriginal"), QString("2019:07:05 15:03:59"));
    // The date stays the same because 15:03:59 is still the same day.
    QCOMPARE(fixed.value("IPTC2:DateCreated"), QString("2019:07:05"));
    QCOMPARE(fixed.value("IPTC2:TimeCreated"), QString("15:03:59+03:00"));
    QVERIFY2(!fixed.contains("IPTC:TimeCreated"), "no second copy of the IPTC in the JPEG's own segment");

    driver->click("button_undo");
    QCOMPARE(exiftool_reader::dates(path), before);
    QVERIFY(answerer->seen.isEmpty());
}

void tst_fix_from_file::rows_without_a_time_are_named()
{
    // 02:30 does not exist in Berlin that night.
    const QString in_gap = path_of("gap.jpg"), fine = path_of("fine.jpg");
    QVERIFY(make_jpeg(in_gap, "2020:03:29 02:30:00"));
    QVERIFY(make_jpeg(fine, "2019:07:05 14:03:59"));
    const QByteArray gap_bytes = test_files::bytes(in_gap);

    driver->load({in_gap, fine});
    driver->type_offset("hour", "1");
    // Yes keeps the change made in fine.jpg.
    answerer->queue(QMessageBox::Yes);
    driver->click("button_fix_time");
    QCOMPARE(answerer->seen.size(), 1);
    const QString text = answerer->seen[0].text;
    QVERIFY2(text.startsWith("The following file could not be fixed:\n" + in_gap + "\n    "), qPrintable(text));
    QVERIFY2(text.contains("2020:03:29 02:30:00 does not exist"), qPrintable(text));
    // The file whose time falls in the gap is left byte for byte unchanged.
    QCOMPARE(test_files::bytes(in_gap), gap_bytes);
    QCOMPARE(exiftool_reader::dates(fine).value("ExifIFD:DateTimeOriginal"), QString("2019:07:05 15:03:59"));
}

void tst_fix_from_file::write_warnings_are_shown_beside_the_file()
{
    // The folder bears the name of a tag the fix writes.
    QVERIFY(QDir(folder()).mkpath("ModifyDate"));
    // The full path, with its folder named like a written tag, must still appear whole, with the
    // warning indented under it.
    const QString path = path_of("ModifyDate/bad_thumbnail.jpg");
    QVERIFY(unusual_files::write_jpeg_with_bad_ifd1(
        path, {"-ExifIFD:DateTimeOriginal=2019:07:05 14:03:59", "-IFD0:ModifyDate=2019:07:05 14:03:59"}));

    driver->load({path});
    driver->type_offset("hour", "1");
    // Ok dismisses the warnings report.
    answerer->queue(QMessageBox::Ok);
    driver->click("button_fix_time");
    QCOMPARE(answerer->seen.size(), 1);
    const QString text = answerer->seen[0].text;
    QVERIFY2(text.startsWith("The following file was fixed, but ExifTool warned that it changed more in it:\n"
                             + path + "\n    Deleted bad IFD1 directory"),
             qPrintable(text));
    const tag_dump fixed = exiftool_reader::dates(path);
    QCOMPARE(fixed.value("ExifIFD:DateTimeOriginal"), QString("2019:07:05 15:03:59"));
    // Both written tags moved one hour.
    QCOMPARE(fixed.value("IFD0:ModifyDate"), QString("2019:07:05 15:03:59"));
    QVERIFY(driver->button("button_undo")->isEnabled());
}

void tst_fix_from_file::write_warnings_are_still_told_after_the_undo()
{
    // The fix drops the bad thumbnail directory, which the undo cannot bring
    // back; the undo is chosen because another file could not be fixed.
    const QString warned = path_of("bad_thumbnail.jpg"), in_gap = path_of("gap.jpg");
    QVERIFY(unusual_files::write_jpeg_with_bad_ifd1(warned, {"-ExifIFD:DateTimeOriginal=2019:07:05 14:03:59"}));
    QVERIFY(make_jpeg(in_gap, "2020:03:29 02:30:00")); // 02:30 does not exist in Berlin that night

    driver->load({warned, in_gap});
    driver->type_offset("hour", "1");
    answerer->queue(QMessageBox::No); // Undo Changes
    // Ok dismisses the report that follows the undo.
    answerer->queue(QMessageBox::Ok);
    driver->click("button_fix_time");

    QCOMPARE(answerer->seen.size(), 2);
    QVERIFY2(answerer->seen[0].text.startsWith("The following file could not be fixed:\n" + in_gap),
             qPrintable(answerer->seen[0].text));
    const QString text = answerer->seen[1].text;
    // The title shows that this second report came from the undo rather than from the fix.
    QCOMPARE(answerer->seen[1].title, QString("Undo"));
    QVERIFY2(text.startsWith("The following file was restored, but ExifTool warned of changes that the undo "
                             "does not take back:\n"
                             + warned + "\n    Deleted bad IFD1 directory"),
             qPrintable(text));
    // The warned file is back at its loaded time of 14:03:59.
    QCOMPARE(exiftool_reader::dates(warned).value("ExifIFD:DateTimeOriginal"), QString("2019:07:05 14:03:59"));
    // Disabled after the undo: nothing is left to undo.
    QVERIFY(!driver->button("button_undo")->isEnabled());
}

void tst_fix_from_file::write_warnings_are_told_when_the_changes_are_kept()
{
    // Another file could not be fixed; the changes are kept, and the file
    // whose bad thumbnail directory ExifTool dropped is named all the same.
    const QString warned = path_of("bad_thumbnail.jpg"), in_gap = path_of("gap.jpg");
    QVERIFY(unusual_files::write_jpeg_with_bad_ifd1(warned, {"-ExifIFD:DateTimeOriginal=2019:07:05 14:03:59"}));
    QVERIFY(make_jpeg(in_gap, "2020:03:29 02:30:00")); // 02:30 does not exist in Berlin that night

    driver->load({warned, in_gap});
    driver->type_offset("hour", "1");
    answerer->queue(QMessageBox::Yes); // Keep changes
    answerer->queue(QMessageBox::Ok);
    driver->click("button_fix_time");

    QCOMPARE(answerer->seen.size(), 2);
    QVERIFY2(answerer->seen[0].text.startsWith("The following file could not be fixed:\n" + in_gap),
             qPrintable(answerer->seen[0].text));
    // The second report carries the fix's title, since the changes were kept rather than undone.
    QCOMPARE(answerer->seen[1].title, QString("Fix time"));
    QVERIFY2(answerer->seen[1].text.startsWith("The following file was fixed, but ExifTool warned that it changed "
                                               "more in it:\n"
                                               + warned + "\n    Deleted bad IFD1 directory"),
             qPrintable(answerer->seen[1].text));
    QCOMPARE(exiftool_reader::dates(warned).value("ExifIFD:DateTimeOriginal"), QString("2019:07:05 15:03:59"));
    QVERIFY(driver->button("button_undo")->isEnabled());
}

void tst_fix_from_file::write_warnings_of_every_file_are_told_after_the_undo_button()
{
    // The fix drops each file's bad thumbnail directory; the undo, chosen
    // later with its button, cannot bring them back and says so for each.
    QStringList warned;
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) {
        warned << path_of(name);
        QVERIFY(unusual_files::write_jpeg_with_bad_ifd1(warned.last(), {"-ExifIFD:DateTimeOriginal=2019:07:05 14:03:59"}));
    }

    driver->load(warned);
    driver->type_offset("hour", "1");
    // One Ok for the fix's warnings report; no keep-or-undo question is expected, since every file
    // was written.
    answerer->queue(QMessageBox::Ok);
    driver->click("button_fix_time");
    QCOMPARE(answerer->seen.size(), 1);
    QVERIFY2(answerer->seen[0].text.startsWith("The following 3 files were fixed, but ExifTool warned"),
             qPrintable(answerer->seen[0].text));

    // A second Ok for the undo's report; seen then holds both reports.
    answerer->queue(QMessageBox::Ok);
    driver->click("button_undo");
    QCOMPARE(answerer->seen.size(), 2);
    const QString text = answerer->seen[1].text;
    QVERIFY2(text.startsWith("The following 3 files were restored, but ExifTool warned of changes that the undo "
                             "does not take back:\n"),
             qPrintable(text));
    for (const QString& path : warned) {
        // Each of the three files is named with its own warning line and is back at its loaded
        // time.
        QVERIFY2(text.contains(path + "\n    Deleted bad IFD1 directory"), qPrintable(text));
        QCOMPARE(exiftool_reader::dates(path).value("ExifIFD:DateTimeOriginal"), QString("2019:07:05 14:03:59"));
    }
}

void tst_fix_from_file::nothing_to_keep_when_no_file_was_fixed()
{
    // 02:30 does not exist in Berlin that night; the other file is gone.
    const QString in_gap = path_of("gap.jpg"), gone = path_of("gone.jpg");
    QVERIFY(make_jpeg(in_gap, "2020:03:29 02:30:00"));
    QVERIFY(make_jpeg(gone, "2019:07:05 14:03:59"));
    driver->load({in_gap, gone});
    // Deleted after loading, so its write fails as well.
    QVERIFY(QFile::remove(gone));
    driver->type_offset("hour", "1");
    answerer->queue(QMessageBox::Ok);
    driver->click("button_fix_time");

    // No question whether to keep changes in other files: there are none.
    QCOMPARE(answerer->seen.size(), 1);
    QCOMPARE(answerer->seen[0].title, QString("Fix time"));
    const QString text = answerer->seen[0].text;
    QVERIFY2(text.startsWith("The following 2 files could not be fixed:\n"), qPrintable(text));
    QVERIFY2(!text.contains("keep the changes"), qPrintable(text));
    QCOMPARE(answerer->seen[0].yes_text, QString("OK")); // a report, no question
    QVERIFY(answerer->seen[0].no_text.isEmpty());
    // Neither file was written, so there is nothing to undo.
    QVERIFY(!driver->button("button_undo")->isEnabled());
}

void tst_fix_from_file::files_left_out_at_load_are_named_data()
{
    QTest::addColumn<QString>("road");
    // Three ways of loading: naming the files, opening their folder, and dropping the folder onto
    // the window.
    QTest::newRow("the files loaded") << "files";
    QTest::newRow("their folder opened") << "folder opened";
    QTest::newRow("their folder dropped") << "folder dropped";
}

void tst_fix_from_file::files_left_out_at_load_are_named()
{
    QFETCH(QString, road);
    const QString fine = path_of("fine.jpg");
    QVERIFY(make_jpeg(fine, "2019:07:05 14:03:59"));
    // A line break with a "$" cannot reach ExifTool as one argument.
    const QString unsendable = path_of("price\n$5.jpg");
    // A copy of fine.jpg, so the left-out file is a real JPEG and only its name keeps it out.
    QVERIFY(QFile::copy(fine, unsendable));
    // Bytes that are not UTF-8: Qt gives U+FFFD in their place.
    const QByteArray raw = QFile::encodeName(folder()) + "/bad\xff.jpg";
    // Created through the C library with the raw bytes, since a QString name cannot carry bytes
    // that are not UTF-8.
    std::FILE* undecodable_file = std::fopen(raw.constData(), "wb");
    QVERIFY(undecodable_file);
    std::fclose(undecodable_file);
    const auto remove_undecodable = qScopeGuard([&] { std::remove(raw.constData()); }); // a name the temporary
                                                                                         // folder's clean-up cannot spell
    const QString undecodable = QFile::decodeName(raw);

    // One Ok for the left-out report, which comes during loading.
    answerer->queue(QMessageBox::Ok);
    if (road == "files")
        driver->load({unsendable, fine, undecodable});
    else if (road == "folder opened")
        driver->open_request(folder());
    else
        driver->drop({QUrl::fromLocalFile(folder())});
    // Only fine.jpg is loaded, whichever way was taken; the other two files are left out.
    QCOMPARE(driver->paths(), QStringList{fine});
    QCOMPARE(answerer->seen.size(), 1);
    const QString text = answerer->seen[0].text;
    // Both left-out files are named, each with its own indented reason.
    QVERIFY2(text.startsWith("The following 2 files were left out:\n"), qPrintable(text));
    QVERIFY2(text.contains(unsendable + "\n    "), qPrintable(text));
    QVERIFY2(text.contains("cannot be passed to ExifTool intact"), qPrintable(text));
    QVERIFY2(text.contains(undecodable + "\n    "), qPrintable(text));
    QVERIFY2(text.contains("not UTF-8"), qPrintable(text));
}

int main(int argc, char* argv[])
{
    return run_window_test<tst_fix_from_file>(argc, argv);
}

#include "tst_fix_from_file.moc"
