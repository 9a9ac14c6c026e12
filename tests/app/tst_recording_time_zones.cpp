// Each date tag keeps its own convention through a fix and its undo: a time
// with a zone of its own and a film's UTC time move by exactly the hours
// asked, whatever this computer's daylight-saving rules; every zoned tag of a
// file gets the one zone; a date alone stays a date alone; and the file's
// modification time is the instant of the new time. Real files made by the
// tests, real ExifTool. Runs in Europe/Berlin and, registered a second time,
// in a zone without daylight saving time (DATEWELL_TEST_TZ).
#include "app/mainwindow.h"
#include "support/exiftool_reader.h"
#include "support/main_window_driver.h"
#include "support/modal_answerer.h"
#include "support/shared_exiftool.h"
#include "support/test_files.h"
#include "support/window_test_fixture.h"

#include <QFile>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

#include <ctime>

using exiftool_reader::tag_dump;

namespace {

// An XMP packet holding `value` as `property` ("xmp:CreateDate",
// "exif:DateTime") exactly as written ("2011-09-23T12:43:03+1:00"), which
// ExifTool itself would not write.
QByteArray xmp_packet(const QString& property, const QString& value)
{
    return "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?>\n"
           "<x:xmpmeta xmlns:x='adobe:ns:meta/'>\n"
           "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>\n"
           " <rdf:Description rdf:about='' xmlns:xmp='http://ns.adobe.com/xap/1.0/'"
           " xmlns:exif='http://ns.adobe.com/exif/1.0/'>\n"
           "  <"
        + property.toUtf8() + ">" + value.toUtf8() + "</" + property.toUtf8()
        + ">\n"
          " </rdf:Description>\n"
          "</rdf:RDF>\n"
          "</x:xmpmeta>\n"
          "<?xpacket end='w'?>\n";
}

// Makes a picture or film of `format` holding `assignments`; "raw XMP:"
// assignments (XMP-xmp:CreateDate, or "raw XMP:exif:DateTime=..." for
// another property) are stored as an XMP packet of their own, a "thumbnail"
// assignment gives the JPEG a thumbnail (and so an IFD1).
bool make_file(const QString& path, const QString& format, const QStringList& assignments)
{
    if (!test_files::make_media(path, format))
        return false;
    QStringList tags;
    for (const QString& assignment : assignments) {
        if (assignment.startsWith("raw XMP:")) {
            QFile packet(path + ".xmp");
            const QString raw = assignment.mid(8);
            const bool named = raw.contains('=');
            const QByteArray contents = xmp_packet(named ? raw.section('=', 0, 0) : QString("xmp:CreateDate"),
                                                   named ? raw.section('=', 1) : raw);
            if (!packet.open(QIODevice::WriteOnly) || packet.write(contents) < 0)
                return false;
            packet.close();
            if (!test_files::set_tags(path, {"-XMP<=" + packet.fileName()}))
                return false;
        } else if (assignment == "thumbnail") {
            const QString thumbnail = path + ".thumbnail.jpg";
            if (!test_files::write_jpeg(thumbnail) || !test_files::set_tags(path, {"-ThumbnailImage<=" + thumbnail}))
                return false;
        } else {
            tags << assignment;
        }
    }
    return tags.isEmpty() || test_files::set_tags(path, tags);
}

// The instant of a UTC text ("2026:03:29 02:30:00"), read without this
// computer's zone (whose clock may skip it).
QDateTime utc(const QString& text)
{
    return QDateTime(QDate::fromString(text.section(' ', 0, 0), "yyyy:MM:dd"),
                     QTime::fromString(text.section(' ', 1, 1), "hh:mm:ss"), Qt::UTC);
}

// The file's modification time as an instant.
QDateTime modified_at(const QString& path)
{
    return QDateTime::fromSecsSinceEpoch(test_files::modification_time(path), Qt::UTC);
}

} // namespace

class tst_recording_time_zones : public QObject, private window_test_fixture
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void each_tag_moves_in_its_own_convention_data();
    void each_tag_moves_in_its_own_convention();
    void film_and_file_dates_hold_one_instant_after_a_zone_change();
    void photos_and_films_taken_together_sort_together();
    void a_phone_film_is_shown_in_its_own_zone();
    void a_later_edits_zone_is_not_the_files();
    void a_time_from_the_file_system_loads_as_fixed();
    void a_date_exiftool_cannot_write_by_itself_moves_and_comes_back();
    void a_time_gives_the_same_new_time_on_every_load();
    void files_the_undo_could_not_restore_are_left_alone_data();
    void files_the_undo_could_not_restore_are_left_alone();

private:
    // The files are made and read back through one ExifTool.
    test_support::shared_exiftool exiftool;
    bool copy_file(const QString& path, const QString& format, const QStringList& assignments);
    void apply_offset(int days, int hours, const QString& zone_change);

    test_files::file_stock stock;
};

bool tst_recording_time_zones::copy_file(const QString& path, const QString& format, const QStringList& assignments)
{
    return stock.copy(path, format + '\n' + assignments.join('\n'),
                      [&](const QString& made) { return make_file(made, format, assignments); });
}

void tst_recording_time_zones::apply_offset(int days, int hours, const QString& zone_change)
{
    if (days != 0)
        driver->type_offset("day", QString::number(days));
    if (hours != 0)
        driver->type_offset("hour", QString::number(hours));
    if (!zone_change.isEmpty())
        driver->type_offset("timezone", zone_change);
}

void tst_recording_time_zones::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void tst_recording_time_zones::init()
{
    set_up();
}

void tst_recording_time_zones::cleanup()
{
    tear_down();
}

void tst_recording_time_zones::each_tag_moves_in_its_own_convention_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QStringList>("assignments");
    QTest::addColumn<int>("days");
    QTest::addColumn<int>("hours");
    QTest::addColumn<QString>("zone_change"); // empty for none
    QTest::addColumn<tag_dump>("after_fix");
    QTest::addColumn<QDateTime>("modified"); // the file's new modification time, invalid: not looked at

    // 1. A "Z" after the seconds is UTC; the seconds stay.
    QTest::newRow("XMP time in UTC")
        << "jpg" << QStringList{"-XMP-xmp:CreateDate=2011:09:23 12:43:03Z"} << 1 << -2 << ""
        << tag_dump{{"XMP-xmp:CreateDate", "2011:09:24 10:43:03Z"}} << utc("2011:09:24 10:43:03");

    // 2. A time with a zone of its own moves by exactly the hours asked,
    // also over the nights Berlin's clocks change in 2026 (29 March and
    // 25 October, 01:00 UTC).
    QTest::newRow("EXIF zone +05:00 over the spring change")
        << "jpg" << QStringList{"-ExifIFD:DateTimeOriginal=2026:03:28 04:30:00", "-ExifIFD:OffsetTimeOriginal=+05:00"}
        << 1 << -2 << "" << tag_dump{{"ExifIFD:DateTimeOriginal", "2026:03:29 02:30:00"}}
        << utc("2026:03:28 21:30:00");
    QTest::newRow("EXIF zone +01:00 in the hour Berlin skips")
        << "jpg" << QStringList{"-ExifIFD:DateTimeOriginal=2026:03:29 02:30:00", "-ExifIFD:OffsetTimeOriginal=+01:00"}
        << 0 << 1 << "" << tag_dump{{"ExifIFD:DateTimeOriginal", "2026:03:29 03:30:00"}}
        << utc("2026:03:29 02:30:00");
    QTest::newRow("IPTC zone +01:00 before the spring change")
        << "jpg"
        << QStringList{"-ExifIFD:DateTimeOriginal=2026:03:29 01:59:59", "-IPTC:DateCreated=2026:03:29",
                       "-IPTC:TimeCreated=01:59:59+01:00"}
        << 0 << 1 << ""
        << tag_dump{{"ExifIFD:DateTimeOriginal", "2026:03:29 02:59:59"}, {"IPTC:TimeCreated", "02:59:59+01:00"}}
        << utc("2026:03:29 01:59:59");
    QTest::newRow("IPTC zone +01:00 in the hour Berlin repeats")
        << "jpg"
        << QStringList{"-ExifIFD:DateTimeOriginal=2026:10:25 02:30:00", "-IPTC:DateCreated=2026:10:25",
                       "-IPTC:TimeCreated=02:30:00+01:00"}
        << 0 << 1 << ""
        << tag_dump{{"ExifIFD:DateTimeOriginal", "2026:10:25 03:30:00"}, {"IPTC:TimeCreated", "03:30:00+01:00"}}
        << utc("2026:10:25 02:30:00");
    // 2 and 3. A film's dates are UTC instants: each one exists, each moves by
    // the hours asked, and the file's modification time is that instant.
    const QStringList film_at_01_30{"-QuickTime:CreateDate=2026:03:29 01:30:00",
                                    "-Track1:TrackCreateDate=2026:03:29 01:30:00",
                                    "-Track1:MediaCreateDate=2026:03:29 01:30:00"};
    const tag_dump film_at_02_30{{"QuickTime:CreateDate", "2026:03:29 02:30:00"},
                                 {"Track1:TrackCreateDate", "2026:03:29 02:30:00"},
                                 {"Track1:MediaCreateDate", "2026:03:29 02:30:00"}};
    QTest::newRow("MP4 after the spring change") << "mp4" << film_at_01_30 << 0 << 1 << "" << film_at_02_30
                                                 << utc("2026:03:29 02:30:00");
    QTest::newRow("MOV after the spring change") << "mov" << film_at_01_30 << 0 << 1 << "" << film_at_02_30
                                                 << utc("2026:03:29 02:30:00");
    QTest::newRow("MP4 over the spring change")
        << "mp4" << QStringList{"-QuickTime:CreateDate=2026:03:29 00:30:00"} << 0 << 1 << ""
        << tag_dump{{"QuickTime:CreateDate", "2026:03:29 01:30:00"}} << utc("2026:03:29 01:30:00");
    QTest::newRow("MOV in the hour Berlin repeats")
        << "mov" << QStringList{"-QuickTime:CreateDate=2026:10:25 00:30:00"} << 0 << 1 << ""
        << tag_dump{{"QuickTime:CreateDate", "2026:10:25 01:30:00"}} << utc("2026:10:25 01:30:00");
    QTest::newRow("MP4 over the autumn change, one day")
        << "mp4" << QStringList{"-QuickTime:CreateDate=2026:10:24 01:30:00"} << 1 << 0 << ""
        << tag_dump{{"QuickTime:CreateDate", "2026:10:25 01:30:00"}} << utc("2026:10:25 01:30:00");

    // 4. A zone change gives every zoned tag the file's one new zone: that of
    // the recording time (UTC here) moved by the change.
    QTest::newRow("zone change: XMP and IPTC get one zone")
        << "jpg"
        << QStringList{"-XMP-xmp:CreateDate=2026:05:01 13:00:00+02:00", "-XMP-exif:DateTimeOriginal=2026:05:01 13:00:00Z",
                       "-IPTC:DateCreated=2026:05:01", "-IPTC:TimeCreated=13:00:00+02:00"}
        << 0 << 0 << "5.5"
        << tag_dump{{"XMP-xmp:CreateDate", "2026:05:01 13:00:00+05:30"},
                    {"XMP-exif:DateTimeOriginal", "2026:05:01 13:00:00+05:30"},
                    {"IPTC:TimeCreated", "13:00:00+05:30"}}
        << utc("2026:05:01 07:30:00");

    // 5. A file whose time comes from the file system gets its file dates only.
    QTest::newRow("no date tags, zone change") << "jpg" << QStringList() << 0 << 1 << "2" << tag_dump() << QDateTime();

    // 6. A date alone stays a date alone.
    QTest::newRow("date-only XMP")
        << "jpg"
        << QStringList{"-ExifIFD:DateTimeOriginal=2004:02:26 21:00:00", "-XMP-photoshop:DateCreated=2004:02:26",
                       "-ExifIFD:OffsetTimeOriginal=+01:00"}
        << 0 << 1 << ""
        << tag_dump{{"ExifIFD:DateTimeOriginal", "2004:02:26 22:00:00"}, {"XMP-photoshop:DateCreated", "2004:02:26"}}
        << utc("2004:02:26 21:00:00");

    // The digitising time, XMP's and the thumbnail's modification times and
    // PNG's move with the rest.
    QTest::newRow("IPTC digitising time, XMP-tiff and thumbnail dates")
        << "jpg"
        << QStringList{"thumbnail",
                       "-ExifIFD:DateTimeOriginal=2026:06:01 10:00:00",
                       "-ExifIFD:OffsetTimeOriginal=+02:00",
                       "-IFD1:ModifyDate=2026:06:01 10:00:00",
                       "-XMP-tiff:DateTime=2026:06:01 10:00:00+02:00",
                       "-IPTC:DigitalCreationDate=2026:06:01",
                       "-IPTC:DigitalCreationTime=10:00:00+02:00"}
        << 0 << 1 << ""
        << tag_dump{{"IFD1:ModifyDate", "2026:06:01 11:00:00"},
                    {"XMP-tiff:DateTime", "2026:06:01 11:00:00+02:00"},
                    {"IPTC:DigitalCreationDate", "2026:06:01"},
                    {"IPTC:DigitalCreationTime", "11:00:00+02:00"}}
        << utc("2026:06:01 09:00:00");
    // A phone's film: Apple's CreationDate, the item list's and the user
    // data's dates hold the recording time in its local zone; they move with
    // the film's UTC dates and keep their zone.
    QTest::newRow("phone film: Apple's CreationDate moves with the film's dates")
        << "mov"
        << QStringList{"-QuickTime:CreateDate=2024:07:01 12:03:05", "-QuickTime:ModifyDate=2024:07:01 12:03:05",
                       "-Keys:CreationDate=2024:07:01 14:03:05+02:00"}
        << 1 << -2 << ""
        << tag_dump{{"QuickTime:CreateDate", "2024:07:02 10:03:05"}, {"QuickTime:ModifyDate", "2024:07:02 10:03:05"},
                    {"Keys:CreationDate", "2024:07:02 12:03:05+02:00"}}
        << utc("2024:07:02 10:03:05");
    QTest::newRow("film: item list and user data dates move with the film's dates")
        << "mp4"
        << QStringList{"-QuickTime:CreateDate=2024:07:01 12:03:05", "-ItemList:ContentCreateDate=2024:07:01 14:03:05+02:00",
                       "-UserData:DateTimeOriginal=2024:07:01 14:03:05+02:00"}
        << 1 << -2 << ""
        << tag_dump{{"QuickTime:CreateDate", "2024:07:02 10:03:05"},
                    {"ItemList:ContentCreateDate", "2024:07:02 12:03:05+02:00"},
                    {"UserData:DateTimeOriginal", "2024:07:02 12:03:05+02:00"}}
        << utc("2024:07:02 10:03:05");
    QTest::newRow("phone film, zone change: the new zone, the instant of its wall-clock time")
        << "mov"
        << QStringList{"-QuickTime:CreateDate=2024:07:01 12:03:05", "-Keys:CreationDate=2024:07:01 14:03:05+02:00"}
        << 0 << 0 << "1"
        << tag_dump{{"QuickTime:CreateDate", "2024:07:01 11:03:05"}, {"Keys:CreationDate", "2024:07:01 14:03:05+03:00"}}
        << utc("2024:07:01 11:03:05");

    // 3. Without a zone change a tag with a zone of its own keeps it and
    // moves by exactly the time entered (22 hours here), beside the file's
    // other zone.
    QTest::newRow("XMP keeps its own zone beside EXIF's")
        << "jpg"
        << QStringList{"-ExifIFD:DateTimeOriginal=2024:05:10 09:15:30", "-ExifIFD:OffsetTimeOriginal=+02:00",
                       "-XMP-photoshop:DateCreated=2024:05:10 09:15:30+05:00", "-IPTC:DateCreated=2024:05:10",
                       "-IPTC:TimeCreated=09:15:30+05:00"}
        << 1 << -2 << ""
        << tag_dump{{"ExifIFD:DateTimeOriginal", "2024:05:11 07:15:30"}, {"ExifIFD:OffsetTimeOriginal", "+02:00"},
                    {"XMP-photoshop:DateCreated", "2024:05:11 07:15:30+05:00"}, {"IPTC:DateCreated", "2024:05:11"},
                    {"IPTC:TimeCreated", "07:15:30+05:00"}}
        << utc("2024:05:11 05:15:30");
    QTest::newRow("XMP in UTC beside an EXIF zone keeps its Z and its instant")
        << "jpg"
        << QStringList{"-ExifIFD:DateTimeOriginal=2024:05:10 09:15:30", "-ExifIFD:OffsetTimeOriginal=+02:00",
                       "-XMP-xmp:CreateDate=2024:05:10 07:15:30Z"}
        << 1 << -2 << ""
        << tag_dump{{"ExifIFD:DateTimeOriginal", "2024:05:11 07:15:30"}, {"XMP-xmp:CreateDate", "2024:05:11 05:15:30Z"}}
        << utc("2024:05:11 05:15:30");

    // 4. Each XMP date keeps its precision: minutes only, a year and a month.
    QTest::newRow("XMP dates keep their precision")
        << "jpg"
        << QStringList{"-ExifIFD:DateTimeOriginal=2024:06:30 23:00:00", "-ExifIFD:OffsetTimeOriginal=+02:00",
                       "-XMP-xmp:CreateDate=2024:06", "-XMP-xmp:ModifyDate=2024:06:30 23:00",
                       "-XMP-exif:DateTimeDigitized=2024:06:30 23:00+02:00"}
        << 0 << 2 << ""
        << tag_dump{{"ExifIFD:DateTimeOriginal", "2024:07:01 01:00:00"}, {"XMP-xmp:CreateDate", "2024:07"},
                    {"XMP-xmp:ModifyDate", "2024:07:01 01:00"}, {"XMP-exif:DateTimeDigitized", "2024:07:01 01:00+02:00"}}
        << utc("2024:06:30 23:00:00");

    QTest::newRow("PNG modification time in UTC")
        << "png" << QStringList{"-XMP-xmp:CreateDate=2026:06:01 10:00:00+02:00", "-PNG:ModifyDate=2026:06:01 08:00:00"}
        << 0 << 1 << "" << tag_dump{{"PNG:ModifyDate", "2026:06:01 09:00:00"}} << utc("2026:06:01 09:00:00");
}

void tst_recording_time_zones::each_tag_moves_in_its_own_convention()
{
    QFETCH(QString, format);
    QFETCH(QStringList, assignments);
    QFETCH(int, days);
    QFETCH(int, hours);
    QFETCH(QString, zone_change);
    QFETCH(tag_dump, after_fix);
    QFETCH(QDateTime, modified);
    const QString path = path_of("file." + format);
    QVERIFY(copy_file(path, format, assignments));
    const tag_dump before = exiftool_reader::dates(path);

    driver->load({path});
    QVERIFY2(driver->rows().value(0).new_time.isValid() || driver->rows().isEmpty(), "no new time");
    apply_offset(days, hours, zone_change);
    QVERIFY2(driver->rows().value(0).new_time.isValid(), qPrintable(driver->model()->index(0, 2).data().toString()));
    driver->click("button_fix_time");
    QCOMPARE(answerer->seen.size(), 0);
    QVERIFY(driver->button("button_undo")->isEnabled());

    const tag_dump fixed = exiftool_reader::dates(path);
    for (auto it = after_fix.cbegin(); it != after_fix.cend(); ++it)
        QCOMPARE(fixed.value(it.key()), it.value());
    // No date tag appears that the file did not have.
    for (auto it = fixed.cbegin(); it != fixed.cend(); ++it)
        QVERIFY2(before.contains(it.key()) || it.key().startsWith("Composite:"), qPrintable(it.key()));
    if (modified.isValid())
        QCOMPARE(modified_at(path), modified);

    driver->click("button_undo");
    QCOMPARE(answerer->seen.size(), 0);
    QCOMPARE(exiftool_reader::dates(path), before);
}

void tst_recording_time_zones::film_and_file_dates_hold_one_instant_after_a_zone_change()
{
    // A film without a zone of its own is in UTC: a zone change keeps its UTC
    // wall-clock time in the new zone, on every computer alike. Its UTC dates
    // and the file's modification time hold that one instant.
    const QString path = path_of("film.mov");
    QVERIFY(copy_file(path, "mov", {"-QuickTime:CreateDate=2026:07:01 00:30:00", "-QuickTime:ModifyDate=2026:07:01 00:30:00"}));
    driver->load({path});
    QCOMPARE(driver->rows().value(0).recording_time, utc("2026:07:01 00:30:00"));
    apply_offset(0, 0, "5.5");
    const QDateTime expected = utc("2026:06:30 19:00:00");
    QCOMPARE(driver->rows().value(0).new_time, expected);
    QVERIFY2(driver->model()->index(0, 2).data().toString().endsWith("UTC+05:30"),
             qPrintable(driver->model()->index(0, 2).data().toString()));
    driver->click("button_fix_time");
    QCOMPARE(answerer->seen.size(), 0);

    QCOMPARE(exiftool_reader::value(path, "QuickTime:CreateDate"), QString("2026:06:30 19:00:00"));
    QCOMPARE(exiftool_reader::value(path, "QuickTime:ModifyDate"), QString("2026:06:30 19:00:00"));
    QCOMPARE(modified_at(path), expected);
}

void tst_recording_time_zones::photos_and_films_taken_together_sort_together()
{
    const QString first = path_of("a first.jpg");
    const QString film = path_of("b film.mp4");
    const QString last = path_of("c last.jpg");
    QVERIFY(copy_file(last, "jpg", {"-ExifIFD:DateTimeOriginal=2026:07:01 14:01:00", "-ExifIFD:OffsetTimeOriginal=+02:00"}));
    QVERIFY(copy_file(film, "mp4", {"-QuickTime:CreateDate=2026:07:01 12:00:30"}));
    QVERIFY(copy_file(first, "jpg", {"-IPTC:DateCreated=2026:07:01", "-IPTC:TimeCreated=14:00:00+02:00"}));
    driver->load({last, film, first});
    driver->table()->sortByColumn(1, Qt::DescendingOrder);
    QCOMPARE(driver->paths(), (QStringList{last, film, first}));
    driver->table()->sortByColumn(1, Qt::AscendingOrder);
    QCOMPARE(driver->paths(), (QStringList{first, film, last}));

    // The film shows its time in this computer's zone, without a zone of its own.
    const QDateTime film_time = driver->rows().value(1).recording_time;
    QCOMPARE(film_time, utc("2026:07:01 12:00:30"));
    QCOMPARE(film_time.timeSpec(), Qt::LocalTime);
    QVERIFY(!driver->model()->index(1, 1).data().toString().contains("UTC"));
}

void tst_recording_time_zones::a_phone_film_is_shown_in_its_own_zone()
{
    // Apple's CreationDate is the film's recording time, in the zone it was
    // taken in, on every computer.
    const QString path = path_of("phone.mov");
    QVERIFY(copy_file(path, "mov", {"-QuickTime:CreateDate=2024:07:01 12:03:05",
                                    "-Keys:CreationDate=2024:07:01 14:03:07+02:00"}));
    driver->load({path});
    QMetaObject::invokeMethod(driver->model(), "datetime_format_changed", Q_ARG(QString, "yyyy-MM-dd HH:mm:ss"));
    QCOMPARE(driver->rows().value(0).recording_time, utc("2024:07:01 12:03:07"));
    QCOMPARE(driver->model()->index(0, 1).data().toString(), QString("2024-07-01 14:03:07  UTC+02:00"));
}

void tst_recording_time_zones::a_later_edits_zone_is_not_the_files()
{
    // The zone of XMP's ModifyDate is that of the editing software: the
    // recording time stays without a zone, and the ModifyDate keeps its own.
    const QString path = path_of("edited.jpg");
    QVERIFY(copy_file(path, "jpg", {"-ExifIFD:DateTimeOriginal=2024:05:10 09:15:30",
                                    "-XMP-xmp:ModifyDate=2025:01:01 10:00:00-05:00"}));
    driver->load({path});
    QMetaObject::invokeMethod(driver->model(), "datetime_format_changed", Q_ARG(QString, "yyyy-MM-dd HH:mm:ss"));
    QCOMPARE(driver->model()->index(0, 1).data().toString(), QString("2024-05-10 09:15:30"));
    apply_offset(0, 1, "");
    driver->click("button_fix_time");
    QCOMPARE(answerer->seen.size(), 0);
    QCOMPARE(exiftool_reader::value(path, "ExifIFD:DateTimeOriginal"), QString("2024:05:10 10:15:30"));
    QCOMPARE(exiftool_reader::value(path, "XMP-xmp:ModifyDate"), QString("2025:01:01 11:00:00-05:00"));
}

void tst_recording_time_zones::a_time_from_the_file_system_loads_as_fixed()
{
    // A file without date tags, made a moment ago, takes its time from the
    // file system; the fix moves its modification date a day past its
    // birth, and the next load shows the new time.
    const QString path = path_of("no dates.jpg");
    QVERIFY(test_files::write_jpeg(path));
    const QDateTime old_time = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch(), Qt::LocalTime);
    QVERIFY(test_files::set_modification_time_ns(path, old_time.toMSecsSinceEpoch() * 1000000));
    driver->load({path});
    QCOMPARE(driver->rows().value(0).recording_time, old_time);
    apply_offset(1, 0, "");
    driver->click("button_fix_time");
    QCOMPARE(answerer->seen.size(), 0);

    driver->load({path});
    QCOMPARE(driver->rows().value(0).recording_time, old_time.addDays(1));
}

void tst_recording_time_zones::a_date_exiftool_cannot_write_by_itself_moves_and_comes_back()
{
    // Lens-data tools keep a copy of EXIF's ModifyDate as XMP-exif:DateTime,
    // which ExifTool reads but does not know how to write.
    const QString path = path_of("lens data.jpg");
    QVERIFY(copy_file(path, "jpg", {"-ExifIFD:DateTimeOriginal=2024:05:10 09:15:30", "-ExifIFD:OffsetTimeOriginal=+02:00",
                                    "raw XMP:exif:DateTime=2024-05-10T09:15:30+02:00"}));
    QCOMPARE(exiftool_reader::value(path, "XMP-exif:DateTime"), QString("2024:05:10 09:15:30+02:00"));
    driver->load({path});
    apply_offset(1, -2, "");
    driver->click("button_fix_time");
    QCOMPARE(answerer->seen.size(), 0);
    QCOMPARE(exiftool_reader::value(path, "XMP-exif:DateTime"), QString("2024:05:11 07:15:30+02:00"));
    QCOMPARE(exiftool_reader::value(path, "ExifIFD:DateTimeOriginal"), QString("2024:05:11 07:15:30"));

    driver->click("button_undo");
    QCOMPARE(answerer->seen.size(), 0);
    QCOMPARE(exiftool_reader::value(path, "XMP-exif:DateTime"), QString("2024:05:10 09:15:30+02:00"));
}

void tst_recording_time_zones::a_time_gives_the_same_new_time_on_every_load()
{
    // 02:30 on 25 October 2026 happens twice in Berlin; a film's 00:30 UTC
    // that night is one instant. Between the loads this computer's clock is
    // asked about the other of the two instants.
    const QString photo = path_of("photo.jpg");
    const QString film = path_of("film.mp4");
    QVERIFY(copy_file(photo, "jpg", {"-ExifIFD:DateTimeOriginal=2026:10:25 02:30:00"}));
    QVERIFY(copy_file(film, "mp4", {"-QuickTime:CreateDate=2026:10:25 00:30:00"}));
    QList<QList<main_window_driver::row>> loads;
    for (const qint64 asked : {1792891800LL, 1792888200LL, 1792891800LL}) { // 01:30 UTC, 00:30 UTC, 01:30 UTC
        (void)QDateTime::fromSecsSinceEpoch(asked, Qt::LocalTime).toString();
        (void)QDateTime(QDate(2026, 10, 25), QTime(2, 30), Qt::LocalTime).toMSecsSinceEpoch();
        driver->load({photo, film});
        apply_offset(0, 1, "");
        loads << driver->rows();
        driver->click("button_reset");
    }
    for (const auto& load : loads) {
        QCOMPARE(load.size(), 2);
        for (int row = 0; row < 2; ++row) {
            QCOMPARE(load[row].path, loads[0][row].path);
            QCOMPARE(load[row].recording_time.toMSecsSinceEpoch(), loads[0][row].recording_time.toMSecsSinceEpoch());
            QCOMPARE(load[row].new_time.toMSecsSinceEpoch(), loads[0][row].new_time.toMSecsSinceEpoch());
        }
    }
    const auto film_row = loads[0][0].path == film ? loads[0][0] : loads[0][1];
    QCOMPARE(film_row.new_time, utc("2026:10:25 01:30:00"));
}

void tst_recording_time_zones::files_the_undo_could_not_restore_are_left_alone_data()
{
    QTest::addColumn<QStringList>("assignments");
    QTest::addColumn<QString>("zone_change");
    // 6. ExifTool reads "+1:00" but writes only "+01:00" back.
    QTest::newRow("XMP zone of one hour digit") << QStringList{"raw XMP:2011-09-23T12:43:03+1:00"} << "";
    // 4. +09:00 moved by 5.5 hours is a zone nowhere on earth.
    QTest::newRow("XMP zone moved past +14:00")
        << QStringList{"-ExifIFD:DateTimeOriginal=2026:05:01 13:00:00", "-XMP-xmp:CreateDate=2026:05:01 13:00:00+09:00"}
        << "5.5";
}

void tst_recording_time_zones::files_the_undo_could_not_restore_are_left_alone()
{
    QFETCH(QStringList, assignments);
    QFETCH(QString, zone_change);
    const QString path = path_of("kept.jpg");
    QVERIFY(copy_file(path, "jpg", assignments));
    const QByteArray contents = test_files::bytes(path);
    const qint64 modified = test_files::modification_time(path);

    driver->load({path});
    apply_offset(0, 1, zone_change);
    const QString shown = driver->model()->index(0, 2).data().toString();
    QVERIFY2(shown.startsWith("Cannot be applied"), qPrintable(shown));
    answerer->queue(QMessageBox::Yes);
    driver->click("button_fix_time");
    QCOMPARE(answerer->seen.size(), 1);
    QVERIFY2(answerer->seen[0].text.contains(path), qPrintable(answerer->seen[0].text));

    QCOMPARE(test_files::bytes(path), contents);
    QCOMPARE(test_files::modification_time(path), modified);
    QVERIFY(!driver->button("button_undo")->isEnabled());
}

int main(int argc, char* argv[])
{
    // ExifTool, started by the test, shares the zone.
    const QByteArray zone = qEnvironmentVariableIsSet("DATEWELL_TEST_TZ") ? qgetenv("DATEWELL_TEST_TZ")
                                                                          : QByteArray("Europe/Berlin");
    qputenv("TZ", zone);
    tzset();
    return run_main_window_test<tst_recording_time_zones>(argc, argv, "Datewell");
}

#include "tst_recording_time_zones.moc"
