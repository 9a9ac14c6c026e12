// A fix followed by its undo, with the real ExifTool on a small corpus of real
// files: afterwards every date tag reads back exactly as it was stored. The one
// exception is an IPTC time stored without a zone, which ExifTool cannot write
// back without one. Also the fixes that must not write a file at all (a new
// time or zone it cannot hold), Photoshop's IPTC digest through a fix and its
// undo, and an undo that cannot restore a file.
#include "app/mainwindow.h"
#include "support/exiftool_reader.h"
#include "support/main_window_driver.h"
#include "support/modal_answerer.h"
#include "support/shared_exiftool.h"
#include "support/test_files.h"
#include "support/window_test_fixture.h"

#include "orv/application.h"

#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <ctime>

using exiftool_reader::tag_dump;

namespace {

// A bare IPTC block: record version 4, DateCreated 2020-03-29 and
// TimeCreated 02:30:00 without a zone (ExifTool itself always adds one).
const QByteArray iptc_time_without_zone = QByteArrayLiteral("\x1c\x02\x00\x00\x02\x00\x04"
                                                            "\x1c\x02\x37\x00\x08"
                                                            "20200329"
                                                            "\x1c\x02\x3c\x00\x06"
                                                            "023000");

// Makes the file at `path`: a picture of `format` ("jpg", "png", "tif", "mp4"),
// an empty file ("empty") or a text ("text"); then writes `assignments` and,
// when given, `iptc_block` as the file's whole IPTC data.
bool make_file(const QString& path, const QString& format, const QStringList& assignments,
               const QByteArray& iptc_block = QByteArray())
{
    if (format == "empty" || format == "text") {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        if (format == "text")
            file.write("not a picture\n");
        return true;
    }
    if (!test_files::make_media(path, format))
        return false;
    if (!assignments.isEmpty() && !test_files::set_tags(path, assignments))
        return false;
    if (iptc_block.isEmpty())
        return true;
    QFile block(path + ".iptc");
    if (!block.open(QIODevice::WriteOnly) || block.write(iptc_block) != iptc_block.size())
        return false;
    block.close();
    return test_files::set_tags(path, {"-IPTC<=" + block.fileName()});
}

} // namespace

class tst_fix_undo_dates : public QObject, private window_test_fixture
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void fix_then_undo_restores_every_date_data();
    void fix_then_undo_restores_every_date();
    void new_times_that_cannot_be_written_leave_the_file_alone_data();
    void new_times_that_cannot_be_written_leave_the_file_alone();
    void undo_names_the_files_it_could_not_restore();
    void a_zone_the_file_cannot_hold_leaves_it_alone();
    void iptc_digest_stays_current_where_it_was_data();
    void iptc_digest_stays_current_where_it_was();
    void recording_time_shown_is_the_files_own_data();
    void recording_time_shown_is_the_files_own();

private:
    // The files are made and read back through one ExifTool.
    test_support::shared_exiftool exiftool;
    // make_file() through the stock: each kind of file is made once.
    bool copy_file(const QString& path, const QString& format, const QStringList& assignments,
                   const QByteArray& iptc_block = QByteArray());

    test_files::file_stock stock;
};

bool tst_fix_undo_dates::copy_file(const QString& path, const QString& format, const QStringList& assignments,
                                   const QByteArray& iptc_block)
{
    const QString recipe = format + '\n' + assignments.join('\n') + '\n' + QString::fromLatin1(iptc_block.toHex());
    return stock.copy(path, recipe, [&](const QString& made) { return make_file(made, format, assignments, iptc_block); });
}

void tst_fix_undo_dates::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void tst_fix_undo_dates::init()
{
    set_up();
}

void tst_fix_undo_dates::cleanup()
{
    tear_down();
}

void tst_fix_undo_dates::fix_then_undo_restores_every_date_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QStringList>("assignments");
    QTest::addColumn<QByteArray>("iptc_block");
    QTest::addColumn<QString>("timezone"); // entered zone change, empty for none
    QTest::addColumn<int>("questions");    // answered with Continue
    QTest::addColumn<tag_dump>("after_fix");
    QTest::addColumn<tag_dump>("changed_by_undo");

    // Every row shifts by one hour; TZ is Europe/Berlin.
    QTest::newRow("JPEG, every date tag, IPTC zone")
        << "jpg"
        << QStringList{"-ExifIFD:DateTimeOriginal=2019:07:05 14:03:59", "-ExifIFD:CreateDate=2019:07:05 14:03:59",
                       "-IFD0:ModifyDate=2019:07:05 14:03:59", "-XMP-photoshop:DateCreated=2019:07:05 14:03:59+02:00",
                       "-IPTC:DateCreated=2019:07:05", "-IPTC:TimeCreated=14:03:59+02:00"}
        << QByteArray() << "" << 0
        << tag_dump{{"ExifIFD:DateTimeOriginal", "2019:07:05 15:03:59"},
                    {"XMP-photoshop:DateCreated", "2019:07:05 15:03:59+02:00"},
                    {"IPTC:TimeCreated", "15:03:59+02:00"},
                    {"System:FileModifyDate", "2019:07:05 15:03:59+02:00"}}
        << tag_dump();
    QTest::newRow("IFD0 DateTimeOriginal only")
        << "jpg" << QStringList{"-IFD0:DateTimeOriginal=2018:12:31 22:00:00"} << QByteArray() << "" << 0
        << tag_dump{{"IFD0:DateTimeOriginal", "2018:12:31 23:00:00"}} << tag_dump();
    QTest::newRow("both DateTimeOriginal copies")
        << "jpg"
        << QStringList{"-ExifIFD:DateTimeOriginal=2019:07:05 14:03:59", "-IFD0:DateTimeOriginal=2001:01:01 01:01:01"}
        << QByteArray() << "" << 0
        << tag_dump{{"ExifIFD:DateTimeOriginal", "2019:07:05 15:03:59"},
                    {"IFD0:DateTimeOriginal", "2019:07:05 15:03:59"}}
        << tag_dump();
    QTest::newRow("TIFF, zone entered adds IPTC")
        << "tif" << QStringList{"-ExifIFD:DateTimeOriginal=2020:02:29 23:30:00"} << QByteArray() << "1.5" << 0
        << tag_dump{{"ExifIFD:DateTimeOriginal", "2020:03:01 00:30:00"},
                    {"IPTC:DateCreated", "2020:03:01"},
                    {"IPTC:TimeCreated", "00:30:00+01:30"}}
        << tag_dump();
    QTest::newRow("PNG, XMP date only")
        << "png" << QStringList{"-XMP-photoshop:DateCreated=2015:06:07 08:09:10"} << QByteArray() << "" << 0
        << tag_dump{{"XMP-photoshop:DateCreated", "2015:06:07 09:09:10"}} << tag_dump();
    QTest::newRow("MP4, XMP date")
        << "mp4" << QStringList{"-XMP-photoshop:DateCreated=2017:03:04 05:06:07"} << QByteArray() << "" << 0
        << tag_dump{{"XMP-photoshop:DateCreated", "2017:03:04 06:06:07"}} << tag_dump();
    // Stored as they stand ("TAG#"): a fraction and zone in DateTimeOriginal,
    // the zero date cameras write, a time without seconds.
    QTest::newRow("odd stored texts")
        << "jpg"
        << QStringList{"-ExifIFD:DateTimeOriginal#=2020:01:02 03:04:05.123+02:00",
                       "-ExifIFD:CreateDate#=0000:00:00 00:00:00", "-IFD0:ModifyDate#=2020:01:31 10:00",
                       "-XMP-photoshop:DateCreated#=2020:01:31 10:00"}
        << QByteArray() << "" << 0
        << tag_dump{{"ExifIFD:DateTimeOriginal", "2020:01:02 04:04:05"},
                    {"ExifIFD:CreateDate", "2020:01:02 04:04:05"},
                    {"IFD0:ModifyDate", "2020:01:02 04:04:05"}}
        << tag_dump();
    QTest::newRow("JPEG without DateTimeOriginal")
        << "jpg"
        << QStringList{"-ExifIFD:CreateDate=2015:06:07 08:09:10", "-IFD0:ModifyDate=2015:06:07 08:09:10",
                       "-XMP-photoshop:DateCreated=2015:06:07 08:09:10", "-IPTC:DateCreated=2015:06:07",
                       "-IPTC:TimeCreated=08:09:10+02:00"}
        << QByteArray() << "" << 0
        << tag_dump{{"ExifIFD:CreateDate", "2015:06:07 09:09:10"},
                    {"IFD0:ModifyDate", "2015:06:07 09:09:10"},
                    {"XMP-photoshop:DateCreated", "2015:06:07 09:09:10"},
                    {"IPTC:DateCreated", "2015:06:07"},
                    {"IPTC:TimeCreated", "09:09:10+02:00"}}
        << tag_dump();
    // 02:30 does not exist in Berlin that night: the time comes back with the
    // zone in force just after the change.
    QTest::newRow("IPTC time without zone in the spring gap")
        << "jpg" << QStringList{"-ExifIFD:DateTimeOriginal=2020:03:29 12:00:00"} << iptc_time_without_zone << ""
        << 1 << tag_dump{{"ExifIFD:DateTimeOriginal", "2020:03:29 13:00:00"}}
        << tag_dump{{"IPTC:TimeCreated", "02:30:00+02:00"}, {"Composite:DateTimeCreated", "2020:03:29 02:30:00+02:00"}};
    QTest::newRow("zero CreateDate only: time from the file system, the tag kept")
        << "jpg" << QStringList{"-ExifIFD:CreateDate#=0000:00:00 00:00:00"} << QByteArray() << "" << 0
        << tag_dump{{"ExifIFD:CreateDate", "0000:00:00 00:00:00"}} << tag_dump();
    // Films: the QuickTime dates of the film, its track and its medium hold
    // the UTC instant, which the file's modification time takes; the ones
    // ffmpeg left at zero stay unset.
    const QStringList film_dates{"-QuickTime:CreateDate=2019:07:05 12:03:59", "-QuickTime:ModifyDate=2019:07:05 12:10:00",
                                 "-Track1:TrackCreateDate=2019:07:05 12:03:59",
                                 "-Track1:MediaCreateDate=2019:07:05 12:03:59"};
    const tag_dump film_dates_fixed{{"QuickTime:CreateDate", "2019:07:05 13:03:59"},
                                    {"QuickTime:ModifyDate", "2019:07:05 13:03:59"},
                                    {"Track1:TrackCreateDate", "2019:07:05 13:03:59"},
                                    {"Track1:TrackModifyDate", "0000:00:00 00:00:00"},
                                    {"Track1:MediaCreateDate", "2019:07:05 13:03:59"},
                                    {"Track1:MediaModifyDate", "0000:00:00 00:00:00"},
                                    {"System:FileModifyDate", "2019:07:05 15:03:59+02:00"}};
    QTest::newRow("MP4, QuickTime dates") << "mp4" << film_dates << QByteArray() << "" << 0 << film_dates_fixed
                                          << tag_dump();
    QTest::newRow("MOV, QuickTime dates") << "mov" << film_dates << QByteArray() << "" << 0 << film_dates_fixed
                                          << tag_dump();
    QTest::newRow("JPEG, XMP-exif and XMP-xmp dates")
        << "jpg"
        << QStringList{"-ExifIFD:DateTimeOriginal=2019:07:05 14:03:59",
                       "-XMP-exif:DateTimeOriginal=2019:07:05 14:03:59.25+02:00",
                       "-XMP-exif:DateTimeDigitized=2019:07:05 14:03:59", "-XMP-xmp:CreateDate=2019:07:05 14:03:59+02:00",
                       "-XMP-xmp:ModifyDate=2020:01:01 10:00:00"}
        << QByteArray() << "" << 0
        << tag_dump{{"ExifIFD:DateTimeOriginal", "2019:07:05 15:03:59"},
                    {"XMP-exif:DateTimeOriginal", "2019:07:05 15:03:59.25+02:00"},
                    {"XMP-exif:DateTimeDigitized", "2019:07:05 15:03:59"},
                    {"XMP-xmp:CreateDate", "2019:07:05 15:03:59+02:00"},
                    {"XMP-xmp:ModifyDate", "2019:07:05 15:03:59"}}
        << tag_dump();
    QTest::newRow("JPEG, XMP dates only")
        << "jpg" << QStringList{"-XMP-xmp:ModifyDate=2020:01:01 10:00:00", "-XMP-exif:DateTimeOriginal=2018:01:02 03:04:05"}
        << QByteArray() << "" << 0
        << tag_dump{{"XMP-exif:DateTimeOriginal", "2018:01:02 04:04:05"}, {"XMP-xmp:ModifyDate", "2018:01:02 04:04:05"}}
        << tag_dump();
    // The zone EXIF keeps for the time of taking is the file's zone: the
    // IPTC time gets it, a zone change moves it, and the undo gives each
    // tag its own zone back.
    QTest::newRow("JPEG, EXIF zones, zone entered")
        << "jpg"
        << QStringList{"-ExifIFD:DateTimeOriginal=2019:07:05 14:03:59", "-ExifIFD:OffsetTimeOriginal=+03:00",
                       "-ExifIFD:OffsetTime=+03:00", "-IPTC:TimeCreated=14:03:59+01:00"}
        << QByteArray() << "2.5" << 0
        << tag_dump{{"ExifIFD:DateTimeOriginal", "2019:07:05 15:03:59"},
                    {"ExifIFD:OffsetTimeOriginal", "+05:30"},
                    {"ExifIFD:OffsetTime", "+05:30"},
                    {"IPTC:DateCreated", "2019:07:05"},
                    {"IPTC:TimeCreated", "15:03:59+05:30"},
                    {"System:FileModifyDate", "2019:07:05 11:33:59+02:00"}}
        << tag_dump();
    // Without a zone change the IPTC time keeps its own zone.
    QTest::newRow("JPEG, EXIF zone, no zone entered")
        << "jpg"
        << QStringList{"-ExifIFD:DateTimeOriginal=2019:07:05 14:03:59", "-ExifIFD:OffsetTimeOriginal=-05:00",
                       "-IPTC:DateCreated=2019:07:05", "-IPTC:TimeCreated=14:03:59+01:00"}
        << QByteArray() << "" << 0
        << tag_dump{{"ExifIFD:DateTimeOriginal", "2019:07:05 15:03:59"},
                    {"ExifIFD:OffsetTimeOriginal", "-05:00"},
                    {"IPTC:TimeCreated", "15:03:59+01:00"},
                    {"System:FileModifyDate", "2019:07:05 22:03:59+02:00"}}
        << tag_dump();
    // Where the recording time comes from when DateTimeOriginal says nothing.
    QTest::newRow("zero DateTimeOriginal: CreateDate gives the time")
        << "jpg" << QStringList{"-ExifIFD:DateTimeOriginal#=0000:00:00 00:00:00", "-ExifIFD:CreateDate=2015:06:07 08:09:10"}
        << QByteArray() << "" << 0
        << tag_dump{{"ExifIFD:DateTimeOriginal", "2015:06:07 09:09:10"}, {"ExifIFD:CreateDate", "2015:06:07 09:09:10"}}
        << tag_dump();
    QTest::newRow("zero ExifIFD DateTimeOriginal: IFD0 copy before a later ModifyDate")
        << "jpg"
        << QStringList{"-ExifIFD:DateTimeOriginal#=0000:00:00 00:00:00", "-IFD0:ModifyDate=2020:01:01 10:00:00",
                       "-IFD0:DateTimeOriginal=2018:12:31 22:00:00"}
        << QByteArray() << "" << 0
        << tag_dump{{"ExifIFD:DateTimeOriginal", "2018:12:31 23:00:00"},
                    {"IFD0:DateTimeOriginal", "2018:12:31 23:00:00"},
                    {"IFD0:ModifyDate", "2018:12:31 23:00:00"}}
        << tag_dump();
    // A blank date holds nothing and is left as it is: ExifTool shows it
    // without its blanks, so writing it back would change it or delete it.
    QTest::newRow("blank DateTimeOriginal kept, CreateDate gives the time")
        << "jpg"
        << QStringList{"-ExifIFD:DateTimeOriginal#=    :  :     :  :  ", "-ExifIFD:CreateDate=2015:06:07 08:09:10"}
        << QByteArray() << "" << 0
        << tag_dump{{"ExifIFD:DateTimeOriginal", "    :  :     :  :"}, {"ExifIFD:CreateDate", "2015:06:07 09:09:10"}}
        << tag_dump();
    QTest::newRow("DateTimeOriginal of blanks alone kept")
        << "jpg"
        << QStringList{"-ExifIFD:DateTimeOriginal#=                   ", "-ExifIFD:CreateDate=2015:06:07 08:09:10"}
        << QByteArray() << "" << 0
        << tag_dump{{"ExifIFD:DateTimeOriginal", ""}, {"ExifIFD:CreateDate", "2015:06:07 09:09:10"}} << tag_dump();
    // A date alone counts only when no tag holds a time of day.
    QTest::newRow("date-only DateTimeOriginal after the time in CreateDate")
        << "jpg" << QStringList{"-ExifIFD:DateTimeOriginal#=2019:05:06", "-ExifIFD:CreateDate=2017:03:03 03:03:03"}
        << QByteArray() << "" << 0
        << tag_dump{{"ExifIFD:DateTimeOriginal", "2017:03:03 04:03:03"}, {"ExifIFD:CreateDate", "2017:03:03 04:03:03"}}
        << tag_dump();
    // XMP may leave out the seconds; the time and its zone are the file's all the same.
    QTest::newRow("XMP time without seconds keeps its zone and its minutes only")
        << "jpg"
        << QStringList{"-ExifIFD:DateTimeOriginal=2020:05:06 10:20:30", "-XMP-exif:DateTimeOriginal#=2020:05:06 10:20+02:00"}
        << QByteArray() << "1.5" << 0
        << tag_dump{{"ExifIFD:DateTimeOriginal", "2020:05:06 11:20:30"},
                    {"XMP-exif:DateTimeOriginal", "2020:05:06 11:20+03:30"}}
        << tag_dump();
    QTest::newRow("date-only XMP after the IPTC time")
        << "jpg"
        << QStringList{"-XMP-photoshop:DateCreated=2003:08:31", "-IPTC:DateCreated=2003:08:31",
                       "-IPTC:TimeCreated=06:27:51-05:00"}
        << QByteArray() << "" << 0
        << tag_dump{{"XMP-photoshop:DateCreated", "2003:08:31"}, {"IPTC:TimeCreated", "07:27:51-05:00"}}
        << tag_dump();
    // iTunes-style sound and film: the item list's date holds a year alone,
    // which ExifTool's conversion for writing refuses; it gets the year of
    // the new recording time, as the tag stores it.
    const QStringList year_alone{"-QuickTime:CreateDate=2005:06:07 08:09:10", "-ItemList:ContentCreateDate#=2006"};
    const tag_dump year_alone_fixed{{"QuickTime:CreateDate", "2005:06:07 09:09:10"},
                                    {"ItemList:ContentCreateDate", "2005"}};
    QTest::newRow("M4A, a year alone in the item list")
        << "m4a" << year_alone << QByteArray() << "" << 0 << year_alone_fixed << tag_dump();
    QTest::newRow("MOV, a year alone in the item list")
        << "mov" << year_alone << QByteArray() << "" << 0 << year_alone_fixed << tag_dump();
    // That conversion would also give a film's date without a zone this
    // computer's zone.
    QTest::newRow("MP4, item list date without a zone keeps none")
        << "mp4"
        << QStringList{"-QuickTime:CreateDate=2024:07:01 12:03:05", "-ItemList:ContentCreateDate#=2024:07:01 14:03:05"}
        << QByteArray() << "" << 0
        << tag_dump{{"QuickTime:CreateDate", "2024:07:01 13:03:05"},
                    {"ItemList:ContentCreateDate", "2024:07:01 15:03:05"}}
        << tag_dump();
    // A phone's HEIF photo holds EXIF dates and cannot hold IPTC: the new
    // zone goes into EXIF's zone tags, beside each date.
    QTest::newRow("HEIF, zone entered goes into the EXIF zone tags")
        << "heic"
        << QStringList{"-ExifIFD:DateTimeOriginal=2024:05:10 15:44:07", "-ExifIFD:CreateDate=2024:05:10 15:44:07",
                       "-IFD0:ModifyDate=2024:05:10 15:44:07"}
        << QByteArray() << "5.5" << 0
        << tag_dump{{"ExifIFD:DateTimeOriginal", "2024:05:10 16:44:07"},
                    {"ExifIFD:OffsetTimeOriginal", "+05:30"},
                    {"ExifIFD:OffsetTimeDigitized", "+05:30"},
                    {"ExifIFD:OffsetTime", "+05:30"},
                    {"IFD0:ModifyDate", "2024:05:10 16:44:07"},
                    {"System:FileModifyDate", "2024:05:10 13:14:07+02:00"}}
        << tag_dump();
    // On a zone change a date with a zone of its own moves by the time
    // entered, as the recording time does, and takes the new zone: an edit
    // 27 hours after the picture stays 27 hours after it.
    QTest::newRow("zone change keeps a later edit's distance")
        << "jpg"
        << QStringList{"-ExifIFD:DateTimeOriginal=2024:05:10 09:15:30", "-ExifIFD:OffsetTimeOriginal=+02:00",
                       "-XMP-xmp:ModifyDate=2024:05:11 12:15:30+02:00"}
        << QByteArray() << "3.5" << 0
        << tag_dump{{"ExifIFD:DateTimeOriginal", "2024:05:10 10:15:30"},
                    {"ExifIFD:OffsetTimeOriginal", "+05:30"},
                    {"XMP-xmp:ModifyDate", "2024:05:11 13:15:30+05:30"}}
        << tag_dump();
    QTest::newRow("no dates") << "jpg" << QStringList() << QByteArray() << "" << 0 << tag_dump() << tag_dump();
    QTest::newRow("empty .jpg") << "empty" << QStringList() << QByteArray() << "" << 0 << tag_dump() << tag_dump();
    QTest::newRow("text .jpg") << "text" << QStringList() << QByteArray() << "" << 0 << tag_dump() << tag_dump();
}

void tst_fix_undo_dates::fix_then_undo_restores_every_date()
{
    QFETCH(QString, format);
    QFETCH(QStringList, assignments);
    QFETCH(QByteArray, iptc_block);
    QFETCH(QString, timezone);
    QFETCH(int, questions);
    QFETCH(tag_dump, after_fix);
    QFETCH(tag_dump, changed_by_undo);

    const bool picture = format != "empty" && format != "text";
    const QString path = path_of("file." + (picture ? format : QString("jpg")));
    QVERIFY(copy_file(path, format, assignments, iptc_block));
    const tag_dump before = exiftool_reader::dates(path);

    driver->load({path});
    driver->type_offset("hour", "1");
    if (!timezone.isEmpty())
        driver->type_offset("timezone", timezone);
    for (int i = 0; i < questions; ++i)
        answerer->queue(QMessageBox::Yes);
    driver->click("button_fix_time");
    QCOMPARE(answerer->seen.size(), questions);
    QVERIFY(driver->button("button_undo")->isEnabled());

    const tag_dump fixed = exiftool_reader::dates(path);
    QVERIFY(fixed != before);
    for (auto it = after_fix.cbegin(); it != after_fix.cend(); ++it)
        QCOMPARE(fixed.value(it.key()), it.value());

    driver->click("button_undo");
    QCOMPARE(answerer->seen.size(), questions); // no report of files that could not be restored
    tag_dump expected = before;
    for (auto it = changed_by_undo.cbegin(); it != changed_by_undo.cend(); ++it)
        expected.insert(it.key(), it.value());
    QCOMPARE(exiftool_reader::dates(path), expected);
}

void tst_fix_undo_dates::new_times_that_cannot_be_written_leave_the_file_alone_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("questions"); // in order; each answered with its Yes button
    QTest::newRow("+8000 years") << "year" << "8000" << QStringList{"could not be fixed"};
    QTest::newRow("-2100 years") << "year" << "-2100"
                                 << QStringList{"prior to the 1st of January 1972", "could not be fixed"};
    // The file's +10:00 moved by +5 hours is a zone nowhere on earth.
    QTest::newRow("zone beyond +14:00") << "timezone" << "5" << QStringList{"could not be fixed"};
}

void tst_fix_undo_dates::new_times_that_cannot_be_written_leave_the_file_alone()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QStringList, questions);
    const QString path = path_of("far.jpg");
    QVERIFY(copy_file(path, "jpg",
                      {"-ExifIFD:DateTimeOriginal=2020:01:02 03:04:05", "-XMP-photoshop:DateCreated=2020:01:02 03:04:05",
                       "-IPTC:DateCreated=2020:01:02", "-IPTC:TimeCreated=03:04:05+10:00"}));
    const QByteArray contents = test_files::bytes(path);
    const qint64 modified = test_files::modification_time(path);

    driver->load({path});
    driver->type_offset(field, value);
    const QString shown = driver->model()->index(0, 2).data().toString();
    QVERIFY2(shown.startsWith("Cannot be applied"), qPrintable(shown));

    for (int i = 0; i < questions.size(); ++i)
        answerer->queue(QMessageBox::Yes);
    driver->click("button_fix_time");
    QCOMPARE(answerer->seen.size(), questions.size());
    for (int i = 0; i < questions.size(); ++i)
        QVERIFY2(answerer->seen[i].text.contains(questions[i]), qPrintable(answerer->seen[i].text));
    QVERIFY(answerer->seen.last().text.contains(path));

    QCOMPARE(test_files::bytes(path), contents);
    QCOMPARE(test_files::modification_time(path), modified);
    QVERIFY(!driver->button("button_undo")->isEnabled());
}

void tst_fix_undo_dates::undo_names_the_files_it_could_not_restore()
{
    const QString kept = path_of("kept.jpg"), spoiled = path_of("spoiled.jpg");
    for (const QString& path : {kept, spoiled})
        QVERIFY(copy_file(path, "jpg", {"-ExifIFD:DateTimeOriginal=2019:07:05 14:03:59"}));
    const tag_dump before = exiftool_reader::dates(kept);

    driver->load({kept, spoiled});
    driver->type_offset("hour", "1");
    driver->click("button_fix_time");
    QVERIFY(answerer->seen.isEmpty());
    {
        // Between the fix and the undo something else turns the picture into text.
        QFile file(spoiled);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("not a picture any more\n");
    }

    answerer->queue(QMessageBox::Ok);
    driver->click("button_undo");
    QCOMPARE(answerer->seen.size(), 1);
    const QString report = answerer->seen[0].text;
    QVERIFY2(report.startsWith("The following file could not be restored:\n" + spoiled + "\n    "), qPrintable(report));
    // Whatever is there now is not the file the old dates belong to.
    QVERIFY2(report.contains("has changed since it was fixed"), qPrintable(report));
    QCOMPARE(exiftool_reader::dates(kept), before);
    QVERIFY(!driver->button("button_undo")->isEnabled());
}

void tst_fix_undo_dates::a_zone_the_file_cannot_hold_leaves_it_alone()
{
    // A GIF holds XMP, but neither EXIF nor IPTC: nothing in it could say
    // that its time without a zone is in the zone entered.
    const QString path = path_of("nowhere.gif");
    QVERIFY(copy_file(path, "gif", {"-XMP-xmp:CreateDate=2024:05:10 15:44:07"}));
    const QByteArray contents = test_files::bytes(path);
    const qint64 modified = test_files::modification_time(path);

    driver->load({path});
    driver->type_offset("hour", "1");
    driver->type_offset("timezone", "5.5");
    const QString shown = driver->model()->index(0, 2).data().toString();
    QVERIFY2(shown.startsWith("Cannot be applied"), qPrintable(shown));

    answerer->queue(QMessageBox::Ok);
    driver->click("button_fix_time");
    QCOMPARE(answerer->seen.size(), 1);
    QVERIFY2(answerer->seen[0].text.contains(path + "\n    "), qPrintable(answerer->seen[0].text));
    QVERIFY2(answerer->seen[0].text.contains("time zone"), qPrintable(answerer->seen[0].text));
    QCOMPARE(test_files::bytes(path), contents);
    QCOMPARE(test_files::modification_time(path), modified);
    QVERIFY(!driver->button("button_undo")->isEnabled());
}

void tst_fix_undo_dates::iptc_digest_stays_current_where_it_was_data()
{
    QTest::addColumn<QStringList>("iptc");     // the file's IPTC when its digest is taken
    QTest::addColumn<QStringList>("iptc_after"); // written after that, leaving the digest stale
    QTest::addColumn<QString>("timezone");   // entered zone change, empty for none

    QTest::newRow("IPTC date and time moved")
        << QStringList{"-IPTC:DateCreated=2019:07:05", "-IPTC:TimeCreated=14:03:59+02:00"} << QStringList() << "";
    // The zone change adds IPTC's date and time.
    QTest::newRow("IPTC date and time added") << QStringList{"-IPTC:Keywords=holiday"} << QStringList() << "1";
    QTest::newRow("stale digest stays as it was")
        << QStringList{"-IPTC:DateCreated=2019:07:05", "-IPTC:TimeCreated=14:03:59+02:00"}
        << QStringList{"-IPTC:Keywords=holiday"} << "";
}

void tst_fix_undo_dates::iptc_digest_stays_current_where_it_was()
{
    QFETCH(QStringList, iptc);
    QFETCH(QStringList, iptc_after);
    QFETCH(QString, timezone);
    // Photoshop's digest of the IPTC tells readers whether the XMP beside it
    // is in step with the IPTC.
    const QString path = path_of("digest.jpg");
    QVERIFY(stock.copy(path, iptc.join('\n') + '\n' + iptc_after.join('\n'), [&](const QString& made) {
        return test_files::make_media(made, "jpg")
            && test_files::set_tags(made, QStringList{"-ExifIFD:DateTimeOriginal=2019:07:05 14:03:59",
                                                      "-XMP-photoshop:DateCreated=2019:07:05 14:03:59+02:00"}
                                              + iptc)
            && test_files::set_tags(made, {"-Photoshop:IPTCDigest=new"})
            && (iptc_after.isEmpty() || test_files::set_tags(made, iptc_after));
    }));
    const auto digests = [&] {
        const tag_dump tags = exiftool_reader::dump(path);
        return std::make_pair(tags.value("Photoshop:IPTCDigest"), tags.value("File:CurrentIPTCDigest"));
    };
    const auto before = digests();
    QVERIFY(!before.first.isEmpty());
    const bool was_current = before.first == before.second;
    QCOMPARE(was_current, iptc_after.isEmpty());
    const tag_dump dates_before = exiftool_reader::dates(path);

    driver->load({path});
    driver->type_offset("hour", "1");
    if (!timezone.isEmpty())
        driver->type_offset("timezone", timezone);
    driver->click("button_fix_time");
    QCOMPARE(answerer->seen.size(), 0);
    const auto fixed = digests();
    QVERIFY(fixed.second != before.second); // the fix wrote the IPTC
    if (was_current)
        QCOMPARE(fixed.first, fixed.second);
    else
        QCOMPARE(fixed.first, before.first);

    driver->click("button_undo");
    QCOMPARE(answerer->seen.size(), 0);
    QCOMPARE(exiftool_reader::dates(path), dates_before);
    const auto restored = digests();
    if (was_current)
        QCOMPARE(restored.first, restored.second);
    else
        QCOMPARE(restored.first, before.first);
}

void tst_fix_undo_dates::recording_time_shown_is_the_files_own_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QStringList>("assignments");
    QTest::addColumn<QDateTime>("shown");
    QTest::addColumn<QString>("zone"); // shown after the time, empty for none

    const QDateTime taken(QDate(2018, 1, 2), QTime(3, 4, 5), Qt::LocalTime);
    const QString later = "2020:01:01 10:00:00";
    // A film's date is a UTC instant, shown in this computer's zone.
    const QDateTime taken_utc(QDate(2018, 1, 2), QTime(3, 4, 5), Qt::UTC);
    QTest::newRow("MP4, QuickTime CreateDate")
        << "mp4" << QStringList{"-QuickTime:ModifyDate=" + later, "-QuickTime:CreateDate=2018:01:02 03:04:05"}
        << taken_utc << "";
    QTest::newRow("MOV, zero CreateDate: ModifyDate")
        << "mov" << QStringList{"-QuickTime:ModifyDate=2018:01:02 03:04:05"} << taken_utc << "";
    QTest::newRow("XMP DateTimeOriginal before CreateDate, with its zone")
        << "jpg" << QStringList{"-ExifIFD:CreateDate=" + later, "-XMP-exif:DateTimeOriginal=2018:01:02 03:04:05+03:00"}
        << QDateTime(QDate(2018, 1, 2), QTime(3, 4, 5), Qt::OffsetFromUTC, 3 * 3600) << "+03:00";
    QTest::newRow("zero DateTimeOriginal: CreateDate")
        << "jpg" << QStringList{"-ExifIFD:DateTimeOriginal#=0000:00:00 00:00:00", "-ExifIFD:CreateDate=2018:01:02 03:04:05"}
        << taken << "";
    QTest::newRow("zero ExifIFD DateTimeOriginal: IFD0 copy before ModifyDate")
        << "jpg"
        << QStringList{"-ExifIFD:DateTimeOriginal#=0000:00:00 00:00:00", "-IFD0:ModifyDate=" + later,
                       "-IFD0:DateTimeOriginal=2018:01:02 03:04:05"}
        << taken << "";
    QTest::newRow("a time of day before a date alone")
        << "jpg"
        << QStringList{"-XMP-photoshop:DateCreated=2003:08:31", "-IPTC:DateCreated=2003:08:31",
                       "-IPTC:TimeCreated=06:27:51-05:00"}
        << QDateTime(QDate(2003, 8, 31), QTime(6, 27, 51), Qt::OffsetFromUTC, -5 * 3600) << "-05:00";
    QTest::newRow("ModifyDate alone, with its EXIF zone")
        << "jpg" << QStringList{"-IFD0:ModifyDate=2018:01:02 03:04:05", "-ExifIFD:OffsetTime=-05:00"}
        << QDateTime(QDate(2018, 1, 2), QTime(3, 4, 5), Qt::OffsetFromUTC, -5 * 3600) << "-05:00";
    QTest::newRow("EXIF zone before the IPTC one")
        << "jpg"
        << QStringList{"-ExifIFD:DateTimeOriginal=2018:01:02 03:04:05", "-ExifIFD:OffsetTimeOriginal=-05:00",
                       "-IPTC:TimeCreated=03:04:05+05:30"}
        << QDateTime(QDate(2018, 1, 2), QTime(3, 4, 5), Qt::OffsetFromUTC, -5 * 3600) << "-05:00";
}

void tst_fix_undo_dates::recording_time_shown_is_the_files_own()
{
    QFETCH(QString, format);
    QFETCH(QStringList, assignments);
    QFETCH(QDateTime, shown);
    QFETCH(QString, zone);
    const QString path = path_of("shown." + format);
    QVERIFY(make_file(path, format, assignments));

    driver->load({path});
    const QModelIndex recorded = driver->model()->index(0, 1);
    QCOMPARE(recorded.data(Qt::UserRole).toDateTime(), shown);
    const QString text = recorded.data().toString();
    if (zone.isEmpty())
        QVERIFY2(!text.contains("UTC"), qPrintable(text));
    else
        QVERIFY2(text.endsWith("UTC" + zone), qPrintable(text));
}

int main(int argc, char* argv[])
{
    return run_window_test<tst_fix_undo_dates>(argc, argv);
}

#include "tst_fix_undo_dates.moc"
