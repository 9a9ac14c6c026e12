// The metadata cache's derivations from a tag map, and the zone texts; no
// ExifTool involved.
#include "app/exif_cache.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The six recording-time keys in order, from year to second. stored_fields stops at the first
// missing key, so a date-only result gives three fields.
const char* const rec_keys[] = {exif_key::rec_year,   exif_key::rec_month,  exif_key::rec_day,
                                exif_key::rec_hour,   exif_key::rec_minute, exif_key::rec_second};

// The stored recording-time fields, in order, up to the first absent one.
QStringList stored_fields(const QString& path)
{
    // For a path the cache has never seen, value() returns an empty map, so the result is an empty
    // list.
    const exif_cache::value_map values = exif_cache::instance()->values.value(path);
    QStringList fields;
    for (const char* key : rec_keys) {
        if (!values.contains(key))
            break;
        fields << values.value(key);
    }
    return fields;
}

} // namespace

class tst_exif_cache : public QObject
{
    Q_OBJECT
private slots:
    void init();

    void format_timezone_text_data();
    void format_timezone_text();
    void timezone_hours_of_text_data();
    void timezone_hours_of_text();
    void shifted_zone_data();
    void shifted_zone();

    void parse_recording_time_data();
    void parse_recording_time();

    void recording_time_source_data();
    void recording_time_source();
    void recording_time_and_its_zone_data();
    void recording_time_and_its_zone();
    void missing_file_has_no_creation_date();
    void creation_time_is_the_modification_time_data();
    void creation_time_is_the_modification_time();
    void failed_read_gives_no_recording_time();
    void iptc_fields_data();
    void iptc_fields();

    void one_shared_instance_and_clear();

private:
    QTemporaryDir dir;
    QString file;
};

void tst_exif_cache::init()
{
    // The QTemporaryDir member lives for the whole run. Opening with WriteOnly leaves an empty
    // "photo.jpg" at the start of every test.
    QVERIFY(dir.isValid());
    file = dir.filePath(QStringLiteral("photo.jpg"));
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The cache is a single shared instance, so it must be cleared here or the entries of one test
    // would be visible in the next.
    exif_cache::instance()->clear();
}

void tst_exif_cache::format_timezone_text_data()
{
    QTest::addColumn<float>("hours");
    QTest::addColumn<QString>("text");
    // The sign is always written, with "+" for zero, and hours and minutes have two digits each.
    QTest::newRow("zero") << 0.0f << "+00:00";
    // 5.5 hours is 5 hours plus 0.5 × 60 = 30 minutes.
    QTest::newRow("half") << 5.5f << "+05:30";
    QTest::newRow("three quarters") << 5.75f << "+05:45";
    QTest::newRow("negative half") << -3.5f << "-03:30";
    QTest::newRow("minus half hour only") << -0.5f << "-00:30";
    QTest::newRow("max") << 14.0f << "+14:00";
    QTest::newRow("min") << -12.0f << "-12:00";
    // Single precision puts these just below their decimal values; the
    // minutes are rounded, not cut.
    QTest::newRow("5.45 rounds up") << 5.45f << "+05:27";
    QTest::newRow("-5.45 rounds up") << -5.45f << "-05:27";
    // 2.3f is slightly below 2.3, so the minutes come to about 17.99999, which rounds to 18.
    QTest::newRow("2.3") << 2.3f << "+02:18";
    QTest::newRow("-10.2") << -10.2f << "-10:12";
    QTest::newRow("0.01") << 0.01f << "+00:01";
    QTest::newRow("-0.01") << -0.01f << "-00:01";
    // 0.999 hours is 59.94 minutes, which rounds to 60 and carries into the hours, giving "+06:00"
    // and never "+05:60".
    QTest::newRow("rounds up into the next hour") << 5.999f << "+06:00";
    // -0.001 hours is -0.06 minutes, which rounds to zero. The sign follows the rounded value, so
    // the result is "+00:00", not "-00:00".
    QTest::newRow("rounds down to UTC, which is +") << -0.001f << "+00:00";
    // -1/120 hours is exactly half a minute, and it rounds to one whole minute, away from zero.
    QTest::newRow("half a minute rounds away from zero") << -1.0f / 120.0f << "-00:01";
}

void tst_exif_cache::format_timezone_text()
{
    QFETCH(float, hours);
    QFETCH(QString, text);
    QCOMPARE(format_timezone(hours), text);
}

void tst_exif_cache::timezone_hours_of_text_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<float>("hours");
    QTest::newRow("half") << "+05:30" << 5.5f;
    QTest::newRow("negative half") << "-03:30" << -3.5f;
    QTest::newRow("negative minutes only") << "-00:30" << -0.5f;
    QTest::newRow("zero") << "+00:00" << 0.0f;
    // Empty or non-numeric text yields 0 hours instead of failing.
    QTest::newRow("empty") << "" << 0.0f;
    QTest::newRow("no number") << "+ab:cd" << 0.0f;
    // Text without a minutes part still gives its hours.
    QTest::newRow("short") << "+02" << 2.0f;
}

void tst_exif_cache::timezone_hours_of_text()
{
    QFETCH(QString, text);
    QFETCH(float, hours);
    QCOMPARE(timezone_hours(text), hours);
}

void tst_exif_cache::shifted_zone_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<double>("change");
    QTest::addColumn<QString>("shifted");
    // An empty stored zone counts as zero, so the result is just the change formatted as a zone.
    QTest::newRow("no zone, change 2") << "" << 2.0 << "+02:00";
    QTest::newRow("no zone, change 0") << "" << 0.0 << "+00:00";
    // 2 - 3.5 = -1.5 hours, which is "-01:30".
    QTest::newRow("+02:00, change -3.5") << "+02:00" << -3.5 << "-01:30";
    QTest::newRow("-00:30, change 0") << "-00:30" << 0.0 << "-00:30";
    QTest::newRow("+05:45, change 0.25") << "+05:45" << 0.25 << "+06:00";
    // 2 + 0.3 = 2.3 hours, and 0.3 × 60 = 18 minutes.
    QTest::newRow("+02:00, change 0.3") << "+02:00" << 0.3 << "+02:18";
    QTest::newRow("no zone, change -10.2") << "" << -10.2 << "-10:12";
    // 5:20 is 5.333… hours, which no float holds exactly. Rounding the minutes brings back
    // "+05:20" unchanged.
    QTest::newRow("+05:20, change 0") << "+05:20" << 0.0 << "+05:20";
    // -03:40 is -3.667 hours. Adding 1.1 gives -2.567 hours, which is 2 hours and 34 minutes,
    // negative.
    QTest::newRow("-03:40, change 1.1") << "-03:40" << 1.1 << "-02:34";
}

void tst_exif_cache::shifted_zone()
{
    QFETCH(QString, stored);
    QFETCH(double, change);
    QFETCH(QString, shifted);
    QCOMPARE(shifted_timezone(stored, change), shifted);
}

void tst_exif_cache::parse_recording_time_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<bool>("warns");
    // The six fields every row with a full date and time is expected to store.
    const QStringList all{"2019", "07", "05", "14", "03", "59"};
    QTest::newRow("plain") << "2019:07:05 14:03:59" << all << false;
    // Anything after the seconds, whether a zone, a space-separated word or a fraction, is cut
    // off.
    QTest::newRow("positive zone cut off") << "2019:07:05 14:03:59+02:00" << all << false;
    QTest::newRow("negative zone cut off") << "2019:07:05 14:03:59-05:00" << all << false;
    QTest::newRow("further parts ignored") << "2019:07:05 14:03:59 DST" << all << false;
    // Extra colon-separated fields beyond three in the date or the time are dropped.
    QTest::newRow("further fields ignored") << "2019:07:05:01 14:03:59:99" << all << false;
    // The fields are stored as written, without added zero padding.
    QTest::newRow("digits kept as written") << "19:7:5 4:3:9" << QStringList{"19", "7", "5", "4", "3", "9"} << false;
    // A date without a time part stores three fields, and stored_fields stops at the missing hour.
    QTest::newRow("no time part") << "2019:07:05" << QStringList{"2019", "07", "05"} << false;
    QTest::newRow("fraction of the seconds cut") << "2019:07:05 14:03:59.25" << all << false;
    QTest::newRow("fraction and zone cut") << "2019:07:05 14:03:59.123+02:00" << all << false;
    // Empty text stores nothing and raises no warning.
    QTest::newRow("empty text stores nothing") << "" << QStringList() << false;
    // Fewer than three date or time fields, an empty time part, or dashes instead of colons store
    // nothing and log a warning.
    QTest::newRow("short date") << "2019:07 14:03:59" << QStringList() << true;
    QTest::newRow("short time") << "2019:07:05 14:03" << QStringList() << true;
    QTest::newRow("empty time part") << "2019:07:05 " << QStringList() << true;
    QTest::newRow("dashes") << "2019-07-05 14:03:59" << QStringList() << true;
}

void tst_exif_cache::parse_recording_time()
{
    QFETCH(QString, text);
    QFETCH(QStringList, fields);
    QFETCH(bool, warns);
    if (warns)
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("Can't parse exif recording date/time\\.\\.\\..*")
                                                + QRegularExpression::escape(text)));
    exif_cache::instance()->parse_recording_time(file, text);
    QCOMPARE(stored_fields(file), fields);
}

void tst_exif_cache::recording_time_source_data()
{
    QTest::addColumn<exif_tag_map>("tags");
    QTest::addColumn<QStringList>("fields"); // empty: the file's creation time
    // True only where the date was taken from IFD0:DateTimeOriginal and the value map gets the
    // flag for it.
    QTest::addColumn<bool>("in_ifd0");
    const QString exif = QStringLiteral("ExifIFD:DateTimeOriginal");
    const QString ifd0 = QStringLiteral("IFD0:DateTimeOriginal");
    const QStringList exif_fields{"2019", "07", "05", "14", "03", "59"};
    const QStringList ifd0_fields{"2018", "01", "02", "03", "04", "05"};

    QTest::newRow("ExifIFD") << exif_tag_map{{exif, "2019:07:05 14:03:59"}} << exif_fields << false;
    QTest::newRow("ExifIFD before IFD0")
        << exif_tag_map{{exif, "2019:07:05 14:03:59"}, {ifd0, "2018:01:02 03:04:05"}} << exif_fields << false;
    // IFD0 is flagged only when no ExifIFD original is present. The next row, with an empty
    // ExifIFD value, uses the IFD0 date but leaves the flag unset.
    QTest::newRow("IFD0 only") << exif_tag_map{{ifd0, "2018:01:02 03:04:05"}} << ifd0_fields << true;
    // Without DateTimeOriginal the file's other date tags come first, in the
    // order the fix handles them; the file system only for a file without any.
    QTest::newRow("empty ExifIFD: IFD0 as the last of the other dates")
        << exif_tag_map{{exif, ""}, {ifd0, "2018:01:02 03:04:05"}} << ifd0_fields << false;
    QTest::newRow("ModifyDate") << exif_tag_map{{"IFD0:ModifyDate", "2017:01:01 00:00:00"}}
                                << QStringList{"2017", "01", "01", "00", "00", "00"} << false;
    QTest::newRow("CreateDate before ModifyDate, XMP and IPTC")
        << exif_tag_map{{"ExifIFD:CreateDate", "2015:06:07 08:09:10"},
                        {"IFD0:ModifyDate", "2016:01:01 00:00:00"},
                        {"XMP-photoshop:DateCreated", "2016:01:01 00:00:00"},
                        {"IPTC:DateCreated", "2016:01:01"}}
        << QStringList{"2015", "06", "07", "08", "09", "10"} << false;
    // A zero date is skipped, and the search goes on to the next candidate tag.
    QTest::newRow("zero CreateDate passed over")
        << exif_tag_map{{"ExifIFD:CreateDate", "0000:00:00 00:00:00"}, {"IFD0:ModifyDate", "2017:01:01 00:00:00"}}
        << QStringList{"2017", "01", "01", "00", "00", "00"} << false;
    QTest::newRow("XMP alone") << exif_tag_map{{"XMP-photoshop:DateCreated", "2015:06:07 08:09:10+02:00"}}
                               << QStringList{"2015", "06", "07", "08", "09", "10"} << false;
    QTest::newRow("IPTC date, time and zone")
        << exif_tag_map{{"IPTC:DateCreated", "2015:06:07"}, {"IPTC:TimeCreated", "08:09:10-05:00"}}
        << QStringList{"2015", "06", "07", "08", "09", "10"} << false;
    // An IPTC date with no time stores three fields.
    QTest::newRow("IPTC date alone reads midnight")
        << exif_tag_map{{"IPTC:DateCreated", "2015:06:07"}} << QStringList{"2015", "06", "07"} << false;
    // An IPTC time alone gives no date, so the file system's time is used.
    QTest::newRow("IPTC time alone is no date")
        << exif_tag_map{{"IPTC:TimeCreated", "08:09:10"}} << QStringList() << false;

    // A zero or blank date is as good as none.
    const QStringList create_fields{"2015", "06", "07", "08", "09", "10"};
    QTest::newRow("zero ExifIFD original passed over")
        << exif_tag_map{{exif, "0000:00:00 00:00:00"}, {"ExifIFD:CreateDate", "2015:06:07 08:09:10"}} << create_fields
        << false;
    QTest::newRow("blank ExifIFD original passed over")
        << exif_tag_map{{exif, "    :  :     :  :  "}, {"ExifIFD:CreateDate", "2015:06:07 08:09:10"}} << create_fields
        << false;
    QTest::newRow("zero originals only: the file system")
        << exif_tag_map{{exif, "0000:00:00 00:00:00"}, {ifd0, "0000:00:00 00:00:00"}} << QStringList() << false;
    // The copies of the time of taking before any other date.
    QTest::newRow("IFD0 original before CreateDate and ModifyDate")
        << exif_tag_map{{ifd0, "2018:01:02 03:04:05"}, {"ExifIFD:CreateDate", "2020:01:01 00:00:00"},
                        {"IFD0:ModifyDate", "2020:01:01 00:00:00"}}
        << ifd0_fields << true;
    QTest::newRow("zero ExifIFD original: IFD0 before ModifyDate, both written")
        << exif_tag_map{{exif, "0000:00:00 00:00:00"}, {ifd0, "2018:01:02 03:04:05"},
                        {"IFD0:ModifyDate", "2020:01:01 00:00:00"}}
        << ifd0_fields << false;
    // The fraction and zone of the XMP value are cut, leaving the six fields of 2018-01-02
    // 03:04:05.
    QTest::newRow("XMP original before CreateDate")
        << exif_tag_map{{"XMP-exif:DateTimeOriginal", "2018:01:02 03:04:05.25+03:00"},
                        {"ExifIFD:CreateDate", "2020:01:01 00:00:00"}, {"XMP-xmp:CreateDate", "2020:01:01 00:00:00"}}
        << ifd0_fields << false;
    QTest::newRow("QuickTime CreateDate before the other dates")
        << exif_tag_map{{"QuickTime:CreateDate", "2018:01:02 03:04:05"}, {"QuickTime:ModifyDate", "2020:01:01 00:00:00"},
                        {"Track1:TrackCreateDate", "2020:01:01 00:00:00"}, {"XMP-xmp:CreateDate", "2020:01:01 00:00:00"}}
        << ifd0_fields << false;
    QTest::newRow("zero QuickTime CreateDate passed over")
        << exif_tag_map{{"QuickTime:CreateDate", "0000:00:00 00:00:00"}, {"QuickTime:ModifyDate", "2018:01:02 03:04:05"}}
        << ifd0_fields << false;
    QTest::newRow("zero QuickTime dates only: the file system")
        << exif_tag_map{{"QuickTime:CreateDate", "0000:00:00 00:00:00"}, {"QuickTime:ModifyDate", "0000:00:00 00:00:00"}}
        << QStringList() << false;
    // The creation date wins over the edit date, whatever order the tags come in.
    QTest::newRow("dates of creation before the edit time")
        << exif_tag_map{{"IFD0:ModifyDate", "2020:01:01 00:00:00"}, {"XMP-xmp:CreateDate", "2018:01:02 03:04:05"}}
        << ifd0_fields << false;
    // A date without a time of day only when no tag holds a time.
    QTest::newRow("date-only XMP after a time in ModifyDate")
        << exif_tag_map{{"XMP-photoshop:DateCreated", "2003:08:31"}, {"IFD0:ModifyDate", "2018:01:02 03:04:05"}}
        << ifd0_fields << false;
    QTest::newRow("IPTC date without time after a time in the XMP edit time")
        << exif_tag_map{{"IPTC:DateCreated", "2003:08:31"}, {"XMP-xmp:ModifyDate", "2018:01:02 03:04:05+02:00"}}
        << ifd0_fields << false;
    // A date-only original loses to any tag that holds a time of day, here the CreateDate with its
    // full time.
    QTest::newRow("date-only ExifIFD original after a time in CreateDate")
        << exif_tag_map{{exif, "2019:05:06"}, {"ExifIFD:CreateDate", "2017:03:03 03:03:03"}}
        << QStringList{"2017", "03", "03", "03", "03", "03"} << false;
    QTest::newRow("date-only original before other dates alone")
        << exif_tag_map{{exif, "2019:05:06"}, {"IPTC:DateCreated", "2004:01:01"}} << QStringList{"2019", "05", "06"}
        << false;
    // Missing seconds are stored as "00".
    QTest::newRow("XMP original without seconds")
        << exif_tag_map{{"XMP-exif:DateTimeOriginal", "2016:04:04 04:04+02:00"}}
        << QStringList{"2016", "04", "04", "04", "04", "00"} << false;
    // With only date-only tags present, the XMP DateCreated wins over the IPTC one.
    QTest::newRow("dates alone: the first of them")
        << exif_tag_map{{"XMP-photoshop:DateCreated", "2003:08:31"}, {"IPTC:DateCreated", "2004:01:01"}}
        << QStringList{"2003", "08", "31"} << false;
}

void tst_exif_cache::recording_time_source()
{
    QFETCH(exif_tag_map, tags);
    QFETCH(QStringList, fields);
    QFETCH(bool, in_ifd0);
    const auto cache = exif_cache::instance();
    // The empty test file was written a moment ago, so its file-system time lies close to now.
    cache->load_tags(file, tags, orv::file_times::of(file));

    // The raw tags are stored unchanged next to the derived values.
    QCOMPARE(cache->tags.value(file), tags);
    const exif_cache::value_map values = cache->values.value(file);
    QCOMPARE(values.value(exif_key::has_data), QStringLiteral("true"));
    QCOMPARE(values.contains(exif_key::date_time_original_in_ifd0), in_ifd0);
    if (in_ifd0)
        QCOMPARE(values.value(exif_key::date_time_original_in_ifd0), QStringLiteral("true"));
    // rec_from_file_system is present exactly when no tag gave a usable date, which is what an
    // empty fields column means.
    QCOMPARE(values.contains(exif_key::rec_from_file_system), fields.isEmpty());
    if (!fields.isEmpty()) {
        QCOMPARE(stored_fields(file), fields);
        return;
    }
    // Taken from the file system: the file was created a moment ago.
    const QStringList stored = stored_fields(file);
    // The file-system fallback always gives all six fields, checked against the current time with
    // a 300-second tolerance.
    QCOMPARE(stored.size(), 6);
    const QDateTime created = QDateTime::fromString(stored.join(QLatin1Char(' ')), QStringLiteral("yyyy MM dd HH mm ss"));
    QVERIFY2(created.isValid(), qPrintable(stored.join(QLatin1Char(' '))));
    QVERIFY(qAbs(created.secsTo(QDateTime::currentDateTime())) < 300);
}

void tst_exif_cache::recording_time_and_its_zone_data()
{
    QTest::addColumn<exif_tag_map>("tags");
    QTest::addColumn<QString>("zone");
    QTest::addColumn<int>("kind"); // recording_time::zone_kind
    QTest::addColumn<QDateTime>("instant");
    QTest::addColumn<QString>("wall_clock"); // shown in the file's zone; empty: not looked at

    // The data column holds the zone kind as int, so the enum values are cast once here.
    const int own = int(recording_time::zone_kind::own), utc = int(recording_time::zone_kind::utc);
    // Builds a UTC QDateTime from "yyyy-MM-dd hh:mm:ss" text.
    const auto utc_at = [](const char* text) {
        const QStringList parts = QString(text).split(' ');
        return QDateTime(QDate::fromString(parts[0], "yyyy-MM-dd"), QTime::fromString(parts[1], "hh:mm:ss"), Qt::UTC);
    };
    // "Z" marks UTC. It is recorded as "+00:00", and the kind is "own".
    QTest::newRow("XMP time in UTC keeps its seconds")
        << exif_tag_map{{"XMP-xmp:CreateDate", "2011:09:23 12:43:03Z"}} << "+00:00" << own
        << utc_at("2011-09-23 12:43:03") << "2011:09:23 12:43:03";
    // A one-digit hour zone is normalized to "+01:00". 12:43:03 at +01:00 is 11:43:03 UTC.
    QTest::newRow("XMP zone of one hour digit")
        << exif_tag_map{{"XMP-xmp:CreateDate", "2011:09:23 12:43:03+1:00"}} << "+01:00" << own
        << utc_at("2011-09-23 11:43:03") << "2011:09:23 12:43:03";
    // A QuickTime date without a zone is read as UTC and gives no file zone. The shown time
    // depends on the computer's zone, so it is not compared.
    QTest::newRow("film date is a UTC instant")
        << exif_tag_map{{"QuickTime:CreateDate", "2020:03:29 02:30:00"}} << "" << utc << utc_at("2020-03-29 02:30:00")
        << "";
    // 04:30 at +02:00 is 02:30 UTC. The zone in this value is not kept as the file's zone, and the
    // kind stays "utc".
    QTest::newRow("CR3 film date shown in this computer's zone")
        << exif_tag_map{{"QuickTime:CreateDate", "2020:03:29 04:30:00+02:00"}} << "" << utc
        << utc_at("2020-03-29 02:30:00") << "";
    // The EXIF offset makes the kind "own" without moving the UTC instant. 02:30 UTC plus 5:30 is
    // shown as 08:00.
    QTest::newRow("film date in the file's EXIF zone")
        << exif_tag_map{{"QuickTime:CreateDate", "2020:03:29 02:30:00"}, {"ExifIFD:OffsetTimeOriginal", "+05:30"}}
        << "+05:30" << own << utc_at("2020-03-29 02:30:00") << "2020:03:29 08:00:00";
    // 10:20:30 at +03:00 is 07:20:30 UTC. The zone of the IPTC time is ignored here.
    QTest::newRow("the recording time's own zone before the IPTC one")
        << exif_tag_map{{"XMP-exif:DateTimeOriginal", "2020:05:06 10:20:30+03:00"}, {"IPTC:TimeCreated", "10:20:30+05:30"}}
        << "+03:00" << own << utc_at("2020-05-06 07:20:30") << "2020:05:06 10:20:30";
    // The original has no zone, so the XMP CreateDate zone applies: 10:20:30 at -05:00 is 15:20:30
    // UTC.
    QTest::newRow("an XMP zone when no other tag has one")
        << exif_tag_map{{"ExifIFD:DateTimeOriginal", "2020:05:06 10:20:30"}, {"XMP-xmp:CreateDate", "2020:05:06 10:20:30-05:00"}}
        << "-05:00" << own << utc_at("2020-05-06 15:20:30") << "2020:05:06 10:20:30";
    // A later edit's zone says where the editing software ran, not where
    // the picture was taken.
    QTest::newRow("no zone from XMP's ModifyDate")
        << exif_tag_map{{"ExifIFD:DateTimeOriginal", "2020:05:06 10:20:30"}, {"XMP-xmp:ModifyDate", "2021:01:01 10:00:00-05:00"}}
        << "" << int(recording_time::zone_kind::none) << QDateTime(QDate(2020, 5, 6), QTime(10, 20, 30)).toUTC()
        << "2020:05:06 10:20:30";
    // A phone's film: its local recording time with its zone, before the
    // film's UTC date.
    const exif_tag_map phone_film{{"QuickTime:CreateDate", "2024:07:01 12:03:05"},
                                  {"QuickTime:ModifyDate", "2024:07:01 12:03:09"}};
    // Each of these four tags carries 14:03:05 at +02:00, which is 12:03:05 UTC, the same instant
    // as the QuickTime date. The row name is the tag's name.
    for (const char* tag : {"Keys:CreationDate", "UserData:DateTimeOriginal", "ItemList:ContentCreateDate",
                            "UserData:ContentCreateDate"}) {
        exif_tag_map film = phone_film;
        film.insert(tag, "2024:07:01 14:03:05+02:00");
        QTest::newRow(tag) << film << "+02:00" << own << utc_at("2024-07-01 12:03:05") << "2024:07:01 14:03:05";
    }
}

void tst_exif_cache::recording_time_and_its_zone()
{
    QFETCH(exif_tag_map, tags);
    QFETCH(QString, zone);
    QFETCH(int, kind);
    QFETCH(QDateTime, instant);
    QFETCH(QString, wall_clock);
    const auto cache = exif_cache::instance();
    // This overload is given no file times. The rows here all have a date in their tags.
    cache->load_tags(file, tags);
    const exif_cache::value_map values = cache->values.value(file);
    QCOMPARE(values.value(exif_key::iptc_timezone), zone);
    const recording_time time = recording_time_of_file(values);
    QCOMPARE(int(time.kind()), kind);
    QCOMPARE(time.utc(), instant);
    // The shown time is compared only for rows that give one.
    if (!wall_clock.isEmpty())
        QCOMPARE(time.shown().toString("yyyy:MM:dd hh:mm:ss"), wall_clock);
}

void tst_exif_cache::missing_file_has_no_creation_date()
{
    // A file that does not exist has no creation time: the date reads as 0.
    const QString missing = dir.filePath(QStringLiteral("missing.jpg"));
    // The missing file gets a year of "0" without padding and a month and day of "00". Only these
    // three fields are checked.
    exif_cache::instance()->load_tags(missing, exif_tag_map{{"File:FileType", "JPEG"}}, orv::file_times::of(missing));
    QCOMPARE(stored_fields(missing).mid(0, 3), (QStringList{"0", "00", "00"}));
}

void tst_exif_cache::creation_time_is_the_modification_time_data()
{
    QTest::addColumn<int>("days_modified"); // the modification time, in days from now

    // The file date a fix sets and the undo restores, on a system that
    // cannot set a birth time: a copy made today of a photo last changed
    // years ago, and a file whose time a fix moved ahead of its birth.
    QTest::newRow("modified before the copy was made") << -2000;
    QTest::newRow("modified after the copy was made") << 3;
}

void tst_exif_cache::creation_time_is_the_modification_time()
{
    QFETCH(int, days_modified);
    // The expected stored fields equal this modification time to the second, so the file system's
    // creation time is taken from the modification time.
    const QDateTime modified = QDateTime::currentDateTime().addDays(days_modified).addSecs(-7);
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(modified, QFileDevice::FileModificationTime));
    }
    const QDateTime expected = modified;

    exif_cache::instance()->load_tags(file, exif_tag_map{{"File:FileType", "JPEG"}}, orv::file_times::of(file));
    // The joined fields must read exactly as the modification time in the same field order.
    QCOMPARE(stored_fields(file).join(QLatin1Char(' ')), expected.toString(QStringLiteral("yyyy MM dd HH mm ss")));
}

void tst_exif_cache::failed_read_gives_no_recording_time()
{
    // Nothing read (ExifTool missing, or the read failed): the file system's
    // creation time must not pass for a recording time.
    const auto cache = exif_cache::instance();
    // An empty tag map stores no date fields, yet has_data is still "true".
    cache->load_tags(file, exif_tag_map());
    QCOMPARE(stored_fields(file), QStringList());
    QCOMPARE(cache->values.value(file).value(exif_key::has_data), QStringLiteral("true"));
}

void tst_exif_cache::iptc_fields_data()
{
    QTest::addColumn<exif_tag_map>("tags");
    QTest::addColumn<QString>("has_date");
    QTest::addColumn<QString>("has_time");
    QTest::addColumn<QString>("zone");
    const QString date = QStringLiteral("IPTC:DateCreated");
    const QString time = QStringLiteral("IPTC:TimeCreated");
    // The has_iptc flags are the strings "true" or "false". Only the IPTC tags count, not XMP's
    // DateCreated.
    QTest::newRow("none") << exif_tag_map{{"XMP:DateCreated", "2019:07:05"}} << "false" << "false" << "";
    QTest::newRow("date only") << exif_tag_map{{date, "2019:07:05"}} << "true" << "false" << "";
    QTest::newRow("time without zone") << exif_tag_map{{time, "14:03:59"}} << "false" << "true" << "";
    QTest::newRow("positive zone") << exif_tag_map{{date, "2019:07:05"}, {time, "14:03:59+02:00"}}
                                   << "true" << "true" << "+02:00";
    QTest::newRow("negative zone") << exif_tag_map{{time, "14:03:59-05:00"}} << "false" << "true" << "-05:00";
    QTest::newRow("half-hour zone") << exif_tag_map{{time, "14:03:59+05:30"}} << "false" << "true" << "+05:30";
    // An empty TimeCreated still sets has_iptc_time, but it yields no zone.
    QTest::newRow("empty time") << exif_tag_map{{time, ""}} << "false" << "true" << "";
    // The zone EXIF keeps for the time of taking is the file's zone.
    const QString offset_original = QStringLiteral("ExifIFD:OffsetTimeOriginal");
    // EXIF's OffsetTimeOriginal wins over the zone in the IPTC time, and it is used even without
    // any IPTC tag.
    QTest::newRow("EXIF zone before the IPTC one")
        << exif_tag_map{{time, "14:03:59+05:30"}, {offset_original, "+03:00"}} << "false" << "true" << "+03:00";
    QTest::newRow("EXIF zone without IPTC") << exif_tag_map{{offset_original, "-05:00"}} << "false" << "false"
                                            << "-05:00";
    // A blank EXIF offset is skipped, and the IPTC zone applies.
    QTest::newRow("blank EXIF zone ignored")
        << exif_tag_map{{time, "14:03:59+05:30"}, {offset_original, "   :  "}} << "false" << "true" << "+05:30";
    // Only OffsetTimeOriginal is read. OffsetTime and OffsetTimeDigitized give no zone.
    QTest::newRow("other EXIF zones ignored")
        << exif_tag_map{{"ExifIFD:OffsetTime", "+01:00"}, {"ExifIFD:OffsetTimeDigitized", "+01:00"}} << "false"
        << "false" << "";
}

void tst_exif_cache::iptc_fields()
{
    QFETCH(exif_tag_map, tags);
    QFETCH(QString, has_date);
    QFETCH(QString, has_time);
    QFETCH(QString, zone);
    const auto cache = exif_cache::instance();
    cache->load_tags(file, tags);
    const exif_cache::value_map values = cache->values.value(file);
    QCOMPARE(values.value(exif_key::has_iptc_date), has_date);
    QCOMPARE(values.value(exif_key::has_iptc_time), has_time);
    // The zone key is always present and empty when no zone was found.
    QVERIFY(values.contains(exif_key::iptc_timezone));
    QCOMPARE(values.value(exif_key::iptc_timezone), zone);
}

void tst_exif_cache::one_shared_instance_and_clear()
{
    const auto first = exif_cache::instance();
    // instance() returns the same object every time, as the equal raw pointers show.
    QCOMPARE(exif_cache::instance().get(), first.get());
    first->load_tags(file, exif_tag_map{{"ExifIFD:DateTimeOriginal", "2019:07:05 14:03:59"}});
    QVERIFY(!first->values.isEmpty());
    QVERIFY(!first->tags.isEmpty());
    // Clearing through a fresh instance() call empties the maps seen through first, so both calls
    // reach the same cache.
    exif_cache::instance()->clear();
    QVERIFY(first->values.isEmpty());
    QVERIFY(first->tags.isEmpty());
}

QTEST_GUILESS_MAIN(tst_exif_cache)
#include "tst_exif_cache.moc"
