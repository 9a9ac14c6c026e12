// What the fix writes into a file and what the undo records, decided from a
// file's cached tags and derived values alone (no ExifTool involved).
#include "app/date_tags.h"
#include "app/undo.h"

#include <QtTest>

using value_map = QMap<QString, QString>;

namespace {

// The new time of every row: 2019-07-05 15:03:59, in a zone or without.
const QDate day(2019, 7, 5);
// Every row stores its old recording time one hour earlier, at 14:03:59 (see recording_values), so
// most expected dates are the stored ones moved forward by exactly one hour.
const QTime at(15, 3, 59);

// Hours may be fractional: in_zone(5.5) passes 19800 seconds and in_zone(-3.5) passes -12600. The
// int() cast truncates toward zero, which is exact for the whole and half hours used here.
recording_time in_zone(double hours)
{
    return recording_time::in_zone(day, at, int(hours * 3600));
}

// The three file-system dates ExifTool reports for every file.
exif_tag_map with_file_dates(exif_tag_map tags)
{
    // All three file dates get the same value. In the expected maps of the fix only FileModifyDate
    // and FileInodeChangeDate come back rewritten, and FileAccessDate never does.
    tags.insert("System:FileModifyDate", "2024:01:02 03:04:05+00:00");
    tags.insert("System:FileAccessDate", "2024:01:02 03:04:05+00:00");
    tags.insert("System:FileInodeChangeDate", "2024:01:02 03:04:05+00:00");
    return tags;
}

// `tags` as read from a JPEG, which holds IPTC.
exif_tag_map from_jpeg(exif_tag_map tags)
{
    // Rows that expect IPTC:DateCreated and IPTC:TimeCreated to be added on a zone change build
    // their file with this. The HEIF and GIF rows set another File:FileType and get no IPTC tags.
    tags.insert("File:FileType", "JPEG");
    return tags;
}

// These are the values derived for a file: its stored recording time 2019-07-05 14:03:59, as
// zero-padded text, and its IPTC zone text, which is empty when the file stores none. from_ifd0
// marks a recording time read from IFD0:DateTimeOriginal instead of ExifIFD.
value_map recording_values(const QString& zone, bool from_ifd0 = false)
{
    value_map values{{"rec_year", "2019"}, {"rec_month", "07"}, {"rec_day", "05"},
                     {"rec_hour", "14"},   {"rec_minute", "03"}, {"rec_second", "59"},
                     {"iptc_timezone", zone}};
    // The key is inserted only when the flag is true, so these rows stand for false by leaving the
    // key out. rec_from_file_system and rec_utc are added the same way further down.
    if (from_ifd0)
        values.insert("DateTimeOriginalInIFD0", "true");
    return values;
}

// "+02:00" for 7200 seconds east of UTC.
QString format_zone_for_test(int seconds)
{
    // The sign is taken before abs(), so zero gives "+00:00". For example, -12600 gives '-', then
    // 12600 / 3600 = 3 hours and 12600 % 3600 / 60 = 30 minutes, which is "-03:30".
    const QChar sign = seconds < 0 ? '-' : '+';
    seconds = std::abs(seconds);
    // Hours and minutes are each padded to two decimal digits with '0'. This matches the form of
    // the expected texts such as "+05:30".
    return QString("%1%2:%3").arg(sign).arg(seconds / 3600, 2, 10, QChar('0')).arg(seconds % 3600 / 60, 2, 10, QChar('0'));
}

// The wall-clock time with its offset from UTC.
QString shown_with_offset(const QDateTime& time)
{
    // The film rows use this because their shown time depends on this computer's zone. An expected
    // text written out as a literal would pass in only one zone.
    return time.toString("yyyy:MM:dd hh:mm:ss") + format_zone_for_test(time.offsetFromUtc());
}

} // namespace

// Registering the type lets recording_time be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(recording_time)

class tst_date_tags : public QObject
{
    Q_OBJECT
private slots:
    // Each slot ending in _data fills the rows for the slot of the same name without the suffix.
    // QtTest then runs that slot once per row.
    void fix_writes_only_what_the_file_has_data();
    void fix_writes_only_what_the_file_has();
    void a_new_zone_needs_a_place_data();
    void a_new_zone_needs_a_place();
    void stored_texts_the_undo_cannot_give_back_data();
    void stored_texts_the_undo_cannot_give_back();
    void file_dates_this_platform_cannot_set_are_left_out();
    void undo_records_every_date_tag_data();
    void undo_records_every_date_tag();
    void undo_restores_only_what_the_fix_writes();
};

void tst_date_tags::fix_writes_only_what_the_file_has_data()
{
    QTest::addColumn<exif_tag_map>("tags");
    QTest::addColumn<value_map>("values");
    // The recording time the fix must write. It is made with in_zone, without_zone or utc_instant,
    // depending on how the row's file keeps time.
    QTest::addColumn<recording_time>("new_time");
    // Whether a new zone was entered. Without one, zones already stored stay as they are; with
    // one, every zoned tag takes the new zone.
    QTest::addColumn<bool>("zone_change");
    // The rows pass film.mp4, film.mov, raw.CR3 and photo.heic where the kind of file matters. The
    // film rows carry no File:FileType, so only the name tells them apart.
    QTest::addColumn<QString>("path");
    // Exactly the tags to be written, with their new texts. The whole map is compared, so any
    // extra tag or missing tag fails the row.
    QTest::addColumn<exif_tag_map>("expected");

    const QString photo = "photo.jpg";
    const recording_time local = recording_time::without_zone(day, at);
    // The offset of this computer at the new local time. Building the expected text from it lets
    // the row pass in any zone and across daylight saving.
    const QString local_text = "2019:07:05 15:03:59" + format_zone_for_test(local.shown().offsetFromUtc());
    // The EXIF date has no zone, while the IPTC time carries +02:00. The file has no
    // IPTC:DateCreated.
    const exif_tag_map zoned_file = from_jpeg(with_file_dates(
        {{"ExifIFD:DateTimeOriginal", "2019:07:05 14:03:59"}, {"IPTC:TimeCreated", "14:03:59+02:00"}}));
    // With no zone change, IPTC:TimeCreated is written as a full date and time in its stored
    // +02:00. The absent IPTC:DateCreated is not added.
    QTest::newRow("stored zone kept, no zone entered")
        << zoned_file << recording_values("+02:00") << in_zone(2) << false << photo
        << exif_tag_map{{"ExifIFD:DateTimeOriginal", "2019:07:05 15:03:59"},
                        {"IPTC:TimeCreated", "2019:07:05 15:03:59+02:00"},
                        {"System:FileModifyDate", "2019:07:05 15:03:59+02:00"},
                        {"System:FileInodeChangeDate", "2019:07:05 15:03:59+02:00"}};
    // A new zone of +03:30 adds IPTC:DateCreated, which the file lacked, and puts +03:30 on every
    // zoned date. The EXIF date has no zone and stays at the wall-clock 15:03:59.
    QTest::newRow("zone change gives the new zone and adds the IPTC date")
        << zoned_file << recording_values("+02:00") << in_zone(3.5) << true << photo
        << exif_tag_map{{"ExifIFD:DateTimeOriginal", "2019:07:05 15:03:59"},
                        {"IPTC:DateCreated", "2019:07:05 15:03:59+03:30"},
                        {"IPTC:TimeCreated", "2019:07:05 15:03:59+03:30"},
                        {"System:FileModifyDate", "2019:07:05 15:03:59+03:30"},
                        {"System:FileInodeChangeDate", "2019:07:05 15:03:59+03:30"}};
    // Here there is no zone anywhere and no IPTC. The EXIF dates move by an hour and the file
    // dates use this computer's offset.
    QTest::newRow("no zone: file dates at this computer's offset")
        << with_file_dates({{"ExifIFD:CreateDate", "2019:07:05 14:03:59"}, {"IFD0:ModifyDate", "2019:07:05 14:03:59"}})
        << recording_values("") << local << false << photo
        << exif_tag_map{{"ExifIFD:CreateDate", "2019:07:05 15:03:59"},
                        {"IFD0:ModifyDate", "2019:07:05 15:03:59"},
                        {"System:FileModifyDate", local_text},
                        {"System:FileInodeChangeDate", local_text}};
    // The unreadable "x" is replaced rather than parsed. Because the file is a JPEG and a zone was
    // entered, both IPTC dates are added even though the file held no date tag.
    QTest::newRow("no stored zone, negative zone entered")
        << from_jpeg({{"System:FileModifyDate", "x"}}) << recording_values("") << in_zone(-3.5) << true << photo
        << exif_tag_map{{"IPTC:DateCreated", "2019:07:05 15:03:59-03:30"},
                        {"IPTC:TimeCreated", "2019:07:05 15:03:59-03:30"},
                        {"System:FileModifyDate", "2019:07:05 15:03:59-03:30"}};
    // DateTimeOriginalInIFD0 marks IFD0 as the source of the recording time, so that copy is
    // written.
    QTest::newRow("recording time from IFD0")
        << exif_tag_map{{"IFD0:DateTimeOriginal", "2019:07:05 14:03:59"}} << recording_values("", true) << local
        << false << photo << exif_tag_map{{"IFD0:DateTimeOriginal", "2019:07:05 15:03:59"}};
    // An empty ExifIFD:DateTimeOriginal is left out when the time came from IFD0. Only the IFD0
    // copy is written.
    QTest::newRow("ExifIFD original ignored when the time came from IFD0")
        << exif_tag_map{{"ExifIFD:DateTimeOriginal", ""}, {"IFD0:DateTimeOriginal", "2019:07:05 14:03:59"}}
        << recording_values("", true) << local << false << photo
        << exif_tag_map{{"IFD0:DateTimeOriginal", "2019:07:05 15:03:59"}};
    // The IFD0 copy held a different old time (2001), yet it is set to the new recording time and
    // is not moved by an hour.
    QTest::newRow("both DateTimeOriginal copies written")
        << exif_tag_map{{"ExifIFD:DateTimeOriginal", "2019:07:05 14:03:59"}, {"IFD0:DateTimeOriginal", "2001:01:01 01:01:01"}}
        << recording_values("") << local << false << photo
        << exif_tag_map{{"ExifIFD:DateTimeOriginal", "2019:07:05 15:03:59"}, {"IFD0:DateTimeOriginal", "2019:07:05 15:03:59"}};
    // rec_from_file_system marks a recording time taken from the file dates, with no date tag
    // behind it.
    value_map from_file_system = recording_values("");
    from_file_system.insert("rec_from_file_system", "true");
    // Neither the zero CreateDate nor the IPTC time is written, and no IPTC date is added despite
    // the zone change. Only the file dates take the new time in +01:00.
    QTest::newRow("time from the file system: only the file dates, no date tag added")
        << with_file_dates({{"ExifIFD:CreateDate", "0000:00:00 00:00:00"}, {"IPTC:TimeCreated", "10:00:00"}})
        << from_file_system << in_zone(1) << true << photo
        << exif_tag_map{{"System:FileModifyDate", "2019:07:05 15:03:59+01:00"},
                        {"System:FileInodeChangeDate", "2019:07:05 15:03:59+01:00"}};
    // None of these names is a row of the date table, so the fix writes nothing and the expected
    // map is empty.
    QTest::newRow("other date tags are never written")
        << exif_tag_map{{"CanonRaw:DateTimeOriginal", "2019:07:05 14:03:59"},
                        {"ExifIFD:SubSecTimeOriginal", "25"},
                        {"System:FileAccessDate", "2019:07:05 14:03:59"},
                        {"XMP-xmp:MetadataDate", "2019:07:05 14:03:59"},
                        {"Composite:DateTimeCreated", "2019:07:05 14:03:59"}}
        << recording_values("") << local << false << photo << exif_tag_map{};
    // A zero QuickTime date was never set and stays so.
    const exif_tag_map film{{"QuickTime:CreateDate", "2019:07:05 14:03:59"},
                            {"QuickTime:ModifyDate", "0000:00:00 00:00:00"},
                            {"Track1:TrackCreateDate", "2019:07:05 14:03:59"},
                            {"Track1:MediaModifyDate", "2019:07:05 14:04:00"},
                            {"Track12:MediaCreateDate", "2019:07:05 14:03:59"},
                            {"Track1:TrackDuration", "0.4 s"},
                            {"System:FileModifyDate", "2024:01:02 03:04:05+00:00"}};
    // Films store their dates as the UTC instant, so this new time is given as an instant rather
    // than a wall-clock time.
    const recording_time film_time = recording_time::utc_instant(day, at);
    // The zero ModifyDate and the TrackDuration are left out. Track1:MediaModifyDate stored
    // 14:04:00, yet it gets exactly the new time rather than a one-hour move. Track12 matches its
    // table row by the number pattern.
    QTest::newRow("film: every film, track and media date holds the UTC instant")
        << film << recording_values("") << film_time << false << "film.mp4"
        << exif_tag_map{{"QuickTime:CreateDate", "2019:07:05 15:03:59"},
                        {"Track1:TrackCreateDate", "2019:07:05 15:03:59"},
                        {"Track1:MediaModifyDate", "2019:07:05 15:03:59"},
                        {"Track12:MediaCreateDate", "2019:07:05 15:03:59"},
                        {"System:FileModifyDate", shown_with_offset(film_time.shown())}};
    // Wall-clock 15:03:59 at +05:30 is 15:03:59 − 5:30 = 09:33:59 UTC in every film date. The file
    // date keeps the wall-clock time together with +05:30.
    QTest::newRow("film in a zone: the UTC instant of its wall-clock time")
        << film << recording_values("+05:30") << in_zone(5.5) << false << "film.mov"
        << exif_tag_map{{"QuickTime:CreateDate", "2019:07:05 09:33:59"},
                        {"Track1:TrackCreateDate", "2019:07:05 09:33:59"},
                        {"Track1:MediaModifyDate", "2019:07:05 09:33:59"},
                        {"Track12:MediaCreateDate", "2019:07:05 09:33:59"},
                        {"System:FileModifyDate", "2019:07:05 15:03:59+05:30"}};
    // The shown time with no offset. Both the EXIF date and the QuickTime date of the CR3 get this
    // text, although the stored QuickTime date carried +02:00.
    const QString cr3_film_text = film_time.shown().toString("yyyy:MM:dd hh:mm:ss");
    QTest::newRow("CR3: ExifTool takes film dates in this computer's zone")
        << exif_tag_map{{"ExifIFD:DateTimeOriginal", "2019:07:05 16:03:59"},
                        {"QuickTime:CreateDate", "2019:07:05 16:03:59+02:00"}}
        << recording_values("") << film_time << false << "raw.CR3"
        << exif_tag_map{{"ExifIFD:DateTimeOriginal", cr3_film_text}, {"QuickTime:CreateDate", cr3_film_text}};
    // The dates cover a fraction with a zone, a Z, no zone, a later edit in another zone, and a
    // date without a time.
    const exif_tag_map xmp_file = from_jpeg({{"XMP-exif:DateTimeOriginal", "2019:07:05 14:03:59.25+03:00"},
                                             {"XMP-exif:DateTimeDigitized", "2019:07:05 14:03:59Z"},
                                             {"XMP-xmp:CreateDate", "2019:07:05 14:03:59"},
                                             {"XMP-xmp:ModifyDate", "2020:01:01 10:00:00-05:00"},
                                             {"XMP-photoshop:DateCreated", "2019:07:05"}});
    // Without a zone change a date with a zone of its own keeps it and moves
    // by exactly as much as the recording time.
    QTest::newRow("XMP dates keep their fraction and their own zone; a date alone stays one")
        << xmp_file << recording_values("+03:00") << in_zone(3) << false << photo
        << exif_tag_map{{"XMP-exif:DateTimeOriginal", "2019:07:05 15:03:59.25+03:00"},
                        {"XMP-exif:DateTimeDigitized", "2019:07:05 15:03:59Z"},
                        {"XMP-xmp:CreateDate", "2019:07:05 15:03:59"},
                        {"XMP-xmp:ModifyDate", "2020:01:01 11:00:00-05:00"},
                        {"XMP-photoshop:DateCreated", "2019:07:05"}};
    // On a zone change each moves as the recording time's wall-clock time
    // does, by an hour here, and takes the one new zone: the later edit stays
    // where it was from the picture.
    QTest::newRow("zone change gives every zoned tag the one new zone")
        << xmp_file << recording_values("+03:00") << in_zone(4.5) << true << photo
        << exif_tag_map{{"XMP-exif:DateTimeOriginal", "2019:07:05 15:03:59.25+04:30"},
                        {"XMP-exif:DateTimeDigitized", "2019:07:05 15:03:59+04:30"},
                        {"XMP-xmp:CreateDate", "2019:07:05 15:03:59"},
                        {"XMP-xmp:ModifyDate", "2020:01:01 11:00:00+04:30"},
                        {"XMP-photoshop:DateCreated", "2019:07:05"},
                        {"IPTC:DateCreated", "2019:07:05 15:03:59+04:30"},
                        {"IPTC:TimeCreated", "2019:07:05 15:03:59+04:30"}};
    // The stored 2011 date is not the recording day, yet it moves by the same hour, 12:43 to
    // 13:43, and its Z stays because the zone is +00:00.
    QTest::newRow("XMP in UTC keeps its Z")
        << exif_tag_map{{"XMP-xmp:CreateDate", "2011:09:23 12:43:03Z"}} << recording_values("+00:00") << in_zone(0)
        << false << photo << exif_tag_map{{"XMP-xmp:CreateDate", "2011:09:23 13:43:03Z"}};
    // The cache takes the file's zone from OffsetTimeOriginal.
    const exif_tag_map offset_file = from_jpeg({{"ExifIFD:DateTimeOriginal", "2019:07:05 14:03:59"},
                                                {"ExifIFD:OffsetTime", "+03:00"},
                                                {"ExifIFD:OffsetTimeOriginal", "+03:00"},
                                                {"ExifIFD:OffsetTimeDigitized", "+03:00"},
                                                {"IPTC:TimeCreated", "14:03:59+05:30"}});
    // Without a zone change the three EXIF offset tags already hold the zone and are not written.
    // IPTC keeps its own +05:30, which differs from the file's +03:00.
    QTest::newRow("EXIF zones kept without a zone change; IPTC keeps its own")
        << offset_file << recording_values("+03:00") << in_zone(3) << false << photo
        << exif_tag_map{{"ExifIFD:DateTimeOriginal", "2019:07:05 15:03:59"},
                        {"IPTC:TimeCreated", "2019:07:05 15:03:59+05:30"}};
    // The new +05:30 goes into all three offset tags, and IPTC:DateCreated is added beside
    // TimeCreated.
    QTest::newRow("zone change writes the new zone into the EXIF zones")
        << offset_file << recording_values("+03:00") << in_zone(5.5) << true << photo
        << exif_tag_map{{"ExifIFD:DateTimeOriginal", "2019:07:05 15:03:59"},
                        {"ExifIFD:OffsetTime", "+05:30"},
                        {"ExifIFD:OffsetTimeOriginal", "+05:30"},
                        {"ExifIFD:OffsetTimeDigitized", "+05:30"},
                        {"IPTC:DateCreated", "2019:07:05 15:03:59+05:30"},
                        {"IPTC:TimeCreated", "2019:07:05 15:03:59+05:30"}};
    // A HEIF photo holds no IPTC: on a zone change its EXIF dates get their
    // zone tags beside them, unless a date with a zone of its own gives it.
    const exif_tag_map heif{{"File:FileType", "HEIC"},
                            {"ExifIFD:DateTimeOriginal", "2019:07:05 14:03:59"},
                            {"ExifIFD:CreateDate", "2019:07:05 14:03:59"},
                            {"IFD0:ModifyDate", "2019:07:05 14:03:59"},
                            {"IFD1:ModifyDate", "2019:07:05 14:03:59"}};
    // There are three offset tags for four dates: OffsetTimeOriginal next to DateTimeOriginal,
    // OffsetTimeDigitized next to CreateDate, and OffsetTime next to IFD0:ModifyDate.
    // IFD1:ModifyDate gets no offset tag of its own.
    QTest::newRow("HEIF, zone change: EXIF's zone tags beside its dates")
        << heif << recording_values("") << in_zone(5.5) << true << "photo.heic"
        << exif_tag_map{{"ExifIFD:DateTimeOriginal", "2019:07:05 15:03:59"},
                        {"ExifIFD:OffsetTimeOriginal", "+05:30"},
                        {"ExifIFD:CreateDate", "2019:07:05 15:03:59"},
                        {"ExifIFD:OffsetTimeDigitized", "+05:30"},
                        {"IFD0:ModifyDate", "2019:07:05 15:03:59"},
                        {"ExifIFD:OffsetTime", "+05:30"},
                        {"IFD1:ModifyDate", "2019:07:05 15:03:59"}};
    exif_tag_map heif_with_xmp_zone = heif;
    // A zoned XMP date is enough to hold the new zone, so no EXIF offset tag is added. The XMP
    // date takes +05:30 and the EXIF dates stay without a zone.
    heif_with_xmp_zone.insert("XMP-exif:DateTimeOriginal", "2019:07:05 14:03:59+02:00");
    QTest::newRow("HEIF, zone change: a zoned XMP date gives the zone")
        << heif_with_xmp_zone << recording_values("+02:00") << in_zone(5.5) << true << "photo.heic"
        << exif_tag_map{{"ExifIFD:DateTimeOriginal", "2019:07:05 15:03:59"},
                        {"ExifIFD:CreateDate", "2019:07:05 15:03:59"},
                        {"IFD0:ModifyDate", "2019:07:05 15:03:59"},
                        {"IFD1:ModifyDate", "2019:07:05 15:03:59"},
                        {"XMP-exif:DateTimeOriginal", "2019:07:05 15:03:59+05:30"}};
    // Each moves by an hour: PNG goes from 12:03:59 to 13:03:59. IPTC:DigitalCreationDate, stored
    // as a date alone, is written as a full date and time with the zone.
    QTest::newRow("thumbnail, XMP-tiff, IPTC digitising and PNG dates move too")
        << exif_tag_map{{"IFD1:ModifyDate", "2019:07:05 14:03:59"},
                        {"XMP-tiff:DateTime", "2019:07:05 14:03:59+02:00"},
                        {"IPTC:DigitalCreationDate", "2019:07:05"},
                        {"IPTC:DigitalCreationTime", "14:03:59+02:00"},
                        {"PNG:ModifyDate", "2019:07:05 12:03:59"}}
        << recording_values("+02:00") << in_zone(2) << false << photo
        << exif_tag_map{{"IFD1:ModifyDate", "2019:07:05 15:03:59"},
                        {"XMP-tiff:DateTime", "2019:07:05 15:03:59+02:00"},
                        {"IPTC:DigitalCreationDate", "2019:07:05 15:03:59+02:00"},
                        {"IPTC:DigitalCreationTime", "2019:07:05 15:03:59+02:00"},
                        {"PNG:ModifyDate", "2019:07:05 13:03:59"}};
}

void tst_date_tags::fix_writes_only_what_the_file_has()
{
    QFETCH(exif_tag_map, tags);
    QFETCH(value_map, values);
    QFETCH(recording_time, new_time);
    QFETCH(bool, zone_change);
    QFETCH(QString, path);
    QFETCH(exif_tag_map, expected);
    // The whole returned map must equal the expected one, so this checks both what is written and
    // that nothing else is.
    QCOMPARE(fix_tag_map(tags, values, new_time, zone_change, path), expected);
}

void tst_date_tags::a_new_zone_needs_a_place_data()
{
    QTest::addColumn<exif_tag_map>("tags");
    QTest::addColumn<value_map>("values");
    QTest::addColumn<bool>("zone_change");
    // Whether the file has a tag where the entered zone can be stored.
    QTest::addColumn<bool>("has_a_place");

    // A GIF holds XMP, but neither EXIF nor IPTC.
    const exif_tag_map gif{{"File:FileType", "GIF"}, {"XMP-xmp:CreateDate", "2019:07:05 14:03:59"}};
    // A GIF has only XMP, and its one XMP date has no zone, so a new zone has nowhere to go.
    QTest::newRow("GIF, XMP date without a zone") << gif << recording_values("") << true << false;
    // Without a zone change nothing needs a place, so the answer is true.
    QTest::newRow("GIF, no zone change") << gif << recording_values("") << false << true;
    // An XMP date that already carries a zone can take the new one.
    QTest::newRow("GIF, XMP date with a zone")
        << exif_tag_map{{"File:FileType", "GIF"}, {"XMP-xmp:CreateDate", "2019:07:05 14:03:59+02:00"}}
        << recording_values("+02:00") << true << true;
    // A JPEG can take the zone in IPTC tags that the fix adds.
    QTest::newRow("JPEG: IPTC added") << from_jpeg({{"XMP-xmp:CreateDate", "2019:07:05 14:03:59"}})
                                      << recording_values("") << true << true;
    QTest::newRow("HEIF: EXIF zone tag added")
        << exif_tag_map{{"File:FileType", "HEIC"}, {"IFD0:ModifyDate", "2019:07:05 14:03:59"}} << recording_values("")
        << true << true;
    // rec_utc marks a film whose time is kept as a UTC instant, which holds any zone.
    value_map film = recording_values("");
    film.insert("rec_utc", "true");
    QTest::newRow("film: its UTC instant")
        << exif_tag_map{{"File:FileType", "MP4"}, {"QuickTime:CreateDate", "2019:07:05 14:03:59"}} << film << true
        << true;
    value_map from_file_system = recording_values("");
    from_file_system.insert("rec_from_file_system", "true");
    // A time taken from the file system goes into the file dates, which carry an offset.
    QTest::newRow("GIF without dates: the file system's time")
        << exif_tag_map{{"File:FileType", "GIF"}, {"System:FileModifyDate", "2019:07:05 14:03:59+02:00"}}
        << from_file_system << true << true;
}

void tst_date_tags::a_new_zone_needs_a_place()
{
    QFETCH(exif_tag_map, tags);
    QFETCH(value_map, values);
    QFETCH(bool, zone_change);
    QFETCH(bool, has_a_place);
    // The zone is 5.5 hours when one is entered and 0 otherwise. The path has no extension, so the
    // rows give the kind of file only through File:FileType.
    QCOMPARE(new_zone_has_a_place(tags, values, zone_change ? in_zone(5.5) : in_zone(0), zone_change, "file"),
             has_a_place);
}

void tst_date_tags::stored_texts_the_undo_cannot_give_back_data()
{
    QTest::addColumn<exif_tag_map>("tags");
    // The text the undo could not write back unchanged, if there is one.
    QTest::addColumn<QString>("refused"); // empty: every text comes back

    // These texts all come back, including an EXIF zone with a one-digit hour, an XMP time without
    // seconds, a Z, and a date alone.
    QTest::newRow("usual texts") << exif_tag_map{{"XMP-xmp:CreateDate", "2011:09:23 12:43:03.25+01:00"},
                                                 {"XMP-exif:DateTimeOriginal", "2011:09:23 12:43:03Z"},
                                                 {"XMP-photoshop:DateCreated", "2004:02:26"},
                                                 {"XMP-xmp:ModifyDate", "2016:04:04 04:04+02:00"},
                                                 {"ExifIFD:DateTimeOriginal", "2011:09:23 12:43:03+1:00"}}
                                 << "";
    // In XMP a one-digit zone hour is refused, and the offending stored text is what comes back.
    QTest::newRow("XMP zone with one digit of hours")
        << exif_tag_map{{"XMP-xmp:CreateDate", "2011:09:23 12:43:03+1:00"}} << "2011:09:23 12:43:03+1:00";
    // A blank XMP date is never written, so nothing needs to come back.
    QTest::newRow("blank XMP date is left alone anyway")
        << exif_tag_map{{"XMP-xmp:CreateDate", "    :  :     :  :  "}} << "";
    // MetadataDate is not a date tag of the fix, so its text is never checked.
    QTest::newRow("XMP date that is no date tag of the fix")
        << exif_tag_map{{"XMP-xmp:MetadataDate", "2011:09:23 12:43:03+1:00"}} << "";
}

void tst_date_tags::stored_texts_the_undo_cannot_give_back()
{
    QFETCH(exif_tag_map, tags);
    QFETCH(QString, refused);
    // value_or maps "nothing refused" to an empty string, so it can be compared with the empty
    // column.
    QCOMPARE(stored_text_not_written_back(recording_values(""), tags).value_or(QString()), refused);
}

void tst_date_tags::file_dates_this_platform_cannot_set_are_left_out()
{
    // The single letters are only markers; the test looks at which keys survive, not at their
    // texts.
    const exif_tag_map all{{"ExifIFD:DateTimeOriginal", "a"},
                           {"System:FileModifyDate", "b"},
                           {"System:FileInodeChangeDate", "c"},
                           {"System:FileCreateDate", "d"}};
    // FileInodeChangeDate is dropped on every platform. FileCreateDate is kept only on Windows and
    // macOS.
    exif_tag_map expected{{"ExifIFD:DateTimeOriginal", "a"}, {"System:FileModifyDate", "b"}};
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    expected.insert("System:FileCreateDate", "d");
#endif
    QCOMPARE(without_unsettable_file_dates(all), expected);
}

void tst_date_tags::undo_records_every_date_tag_data()
{
    QTest::addColumn<exif_tag_map>("tags");
    QTest::addColumn<value_map>("values");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<bool>("existed");
    // The value the undo entry records, or empty when the tag was absent.
    QTest::addColumn<QString>("old_value");

    const exif_tag_map exif_only{{"ExifIFD:DateTimeOriginal", "2019:07:05 14:03:59"}};
    QTest::newRow("present tag keeps its value")
        << exif_only << recording_values("") << "ExifIFD:DateTimeOriginal" << true << "2019:07:05 14:03:59";
    // A tag the file lacks gets an entry too, with existed false and an empty old value, so the
    // undo can delete it if the fix adds it.
    QTest::newRow("absent tag is empty") << exif_only << recording_values("") << "IPTC:DateCreated" << false << "";
    // An IPTC time alone is recorded with the date from rec_year, rec_month and rec_day put before
    // it, and it keeps its own zone.
    QTest::newRow("IPTC time with positive zone")
        << exif_tag_map{{"IPTC:TimeCreated", "14:03:59+05:30"}} << recording_values("+05:30") << "IPTC:TimeCreated"
        << true << "2019:07:05 14:03:59+05:30";
    QTest::newRow("IPTC time with negative zone")
        << exif_tag_map{{"IPTC:TimeCreated", "14:03:59-03:00"}} << recording_values("-03:00") << "IPTC:TimeCreated"
        << true << "2019:07:05 14:03:59-03:00";
    // Built as a local time, so the offset in the expected text is this computer's offset on that
    // day.
    const QDateTime local(QDate(2019, 7, 5), QTime(14, 3, 59), Qt::LocalTime);
    QTest::newRow("IPTC time without zone takes the local one")
        << exif_tag_map{{"IPTC:TimeCreated", "14:03:59"}} << recording_values("") << "IPTC:TimeCreated" << true
        << "2019:07:05 14:03:59" + format_zone_for_test(local.offsetFromUtc());
    // A time with a fraction is not rebuilt; it is recorded exactly as stored.
    QTest::newRow("odd IPTC time kept as stored")
        << exif_tag_map{{"IPTC:TimeCreated", "14:03:59.5+01:00"}} << recording_values("+01:00") << "IPTC:TimeCreated"
        << true << "2019:07:05 14:03:59.5+01:00";
    QTest::newRow("IPTC time keeps its own zone beside the file's EXIF zone")
        << exif_tag_map{{"IPTC:TimeCreated", "14:03:59+05:30"}, {"ExifIFD:OffsetTimeOriginal", "+03:00"}}
        << recording_values("+03:00") << "IPTC:TimeCreated" << true << "2019:07:05 14:03:59+05:30";
    QTest::newRow("EXIF zone tag")
        << exif_tag_map{{"ExifIFD:OffsetTimeOriginal", "+03:00"}} << recording_values("+03:00")
        << "ExifIFD:OffsetTimeOriginal" << true << "+03:00";
    // The zero track date is recorded as it was read, so the undo can put the zeros back.
    QTest::newRow("track date as read")
        << exif_tag_map{{"QuickTime:CreateDate", "2019:07:05 12:03:59"}, {"Track2:MediaCreateDate", "0000:00:00 00:00:00"}}
        << recording_values("") << "Track2:MediaCreateDate" << true << "0000:00:00 00:00:00";
    QTest::newRow("XMP date with fraction and zone as read")
        << exif_tag_map{{"XMP-xmp:CreateDate", "2019:07:05 14:03:59.25+03:00"}} << recording_values("")
        << "XMP-xmp:CreateDate" << true << "2019:07:05 14:03:59.25+03:00";
    // Each copy of DateTimeOriginal has its own entry with its own old value.
    QTest::newRow("IFD0 copy beside the ExifIFD one")
        << exif_tag_map{{"ExifIFD:DateTimeOriginal", "2019:07:05 14:03:59"}, {"IFD0:DateTimeOriginal", "2001:01:01 01:01:01"}}
        << recording_values("") << "IFD0:DateTimeOriginal" << true << "2001:01:01 01:01:01";
}

void tst_date_tags::undo_records_every_date_tag()
{
    QFETCH(exif_tag_map, tags);
    QFETCH(value_map, values);
    QFETCH(QString, tag);
    QFETCH(bool, existed);
    QFETCH(QString, old_value);

    // Entries come out in the order of date_tags_of_file, so every date tag of the file has
    // exactly one entry, in the same order.
    const QList<undo_entry> entries = build_undo_info(values, tags);
    QStringList tag_order;
    for (const undo_entry& entry : entries)
        tag_order << entry.tag;
    QCOMPARE(tag_order, date_tags_of_file(values, tags));

    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [&](const undo_entry& entry) { return entry.tag == tag; });
    // This is checked before found is dereferenced, so a missing entry fails the row instead of
    // reading past the end.
    QVERIFY(found != entries.end());
    QCOMPARE(found->existed, existed);
    QCOMPARE(found->old_value, old_value);
}

void tst_date_tags::undo_restores_only_what_the_fix_writes()
{
    // Fix with a zone entered: the IPTC date and time are added, the file dates
    // written; the tags the file lacks and the fix does not add stay untouched.
    const exif_tag_map tags = from_jpeg(with_file_dates({{"ExifIFD:DateTimeOriginal", "2020:01:02 03:04:05.123+02:00"}}));
    const value_map values = recording_values("");
    // After a fix into +01:00, the file dates this platform cannot set are removed.
    // FileAccessDate, which the fix never writes, is not among them anyway.
    const exif_tag_map written =
        without_unsettable_file_dates(fix_tag_map(tags, values, in_zone(1), true, "photo.jpg"));
    // undo_entries_for keeps only the entries for tags that were written. undo_tag_map turns them
    // into "TAG#" keys carrying the old values.
    const exif_tag_map map = undo_tag_map(undo_entries_for(build_undo_info(values, tags), written));

    // Each value is sent unconverted ("TAG#"), exactly as it was read; an
    // empty one deletes the tag the fix added.
    const exif_tag_map expected{{"ExifIFD:DateTimeOriginal#", "2020:01:02 03:04:05.123+02:00"},
                                {"IPTC:DateCreated#", ""},
                                {"IPTC:TimeCreated#", ""},
                                {"System:FileModifyDate#", "2024:01:02 03:04:05+00:00"}};
    // FileInodeChangeDate is missing because it was removed from what was written, so there is
    // nothing of it to undo.
    QCOMPARE(map, expected);
}

// The tests need no GUI, so a core application is enough to run them.
QTEST_GUILESS_MAIN(tst_date_tags)
#include "tst_date_tags.moc"
