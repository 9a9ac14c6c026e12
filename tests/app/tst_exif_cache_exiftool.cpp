// The metadata cache loading real files through the real ExifTool bridge.
#include "app/exif_cache.h"
#include "exiftool/exiftool.h"
#include "support/test_files.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <QtTest>

// Runs the shared exif_cache against real JPEG files that ExifTool tags on disk. Every test writes
// its files into one temporary folder, which lives as long as this object.
class tst_exif_cache_exiftool : public QObject
{
    Q_OBJECT
private slots:
    void cleanupTestCase();
    void load_file_data();
    void load_file();
    void file_without_tags_uses_creation_time();
    void unreadable_file_still_gets_values();
    void reads_ahead_reach_their_own_files();

private:
    QTemporaryDir dir;
};

void tst_exif_cache_exiftool::cleanupTestCase()
{
    // Stops the ExifTool bridge once every test in the class has run.
    orv::exiftool::shutdown(false);
}

void tst_exif_cache_exiftool::load_file_data()
{
    // Each row lists the ExifTool assignments to write into a fresh JPEG, then the values the
    // cache must derive from them.
    QTest::addColumn<QStringList>("assignments");
    QTest::addColumn<QString>("recording_time"); // the six fields, blank-separated
    // True only when the cache marks DateTimeOriginal as read from IFD0, as in the last row, where
    // IFD0 holds the only such tag.
    QTest::addColumn<bool>("in_ifd0");
    // The two IPTC flags are compared as the strings "true" and "false", the form in which the
    // cache stores them.
    QTest::addColumn<QString>("has_iptc_date");
    QTest::addColumn<QString>("has_iptc_time");
    // The expected IPTC time zone: the offset after the IPTC time, such as "+02:00" from
    // "14:03:59+02:00", or empty when the row writes no IPTC time.
    QTest::addColumn<QString>("zone");

    QTest::newRow("exif with iptc zone")
        << QStringList{"-ExifIFD:DateTimeOriginal=2019:07:05 14:03:59", "-IPTC:DateCreated=2019:07:05",
                       "-IPTC:TimeCreated=14:03:59+02:00"}
        << "2019 07 05 14 03 59" << false << "true" << "true" << "+02:00";
    QTest::newRow("exif only, iptc date only")
        << QStringList{"-ExifIFD:DateTimeOriginal=2020:02:29 23:59:58", "-IPTC:DateCreated=2020:02:29"}
        << "2020 02 29 23 59 58" << false << "true" << "false" << "";
    // The bridge reads with "-a": both tags reach the cache, and ExifIFD's counts.
    QTest::newRow("exif and ifd0, ExifIFD wins")
        << QStringList{"-ExifIFD:DateTimeOriginal=2019:07:05 14:03:59", "-IFD0:DateTimeOriginal=2018:01:02 03:04:05"}
        << "2019 07 05 14 03 59" << false << "false" << "false" << "";
    // With only an IFD0 tag, the recording time comes from it, and the zone keeps its minus sign.
    QTest::newRow("ifd0 only, iptc time west")
        << QStringList{"-IFD0:DateTimeOriginal=2018:01:02 03:04:05", "-IPTC:TimeCreated=03:04:05-05:00"}
        << "2018 01 02 03 04 05" << true << "false" << "true" << "-05:00";
}

void tst_exif_cache_exiftool::load_file()
{
    QFETCH(QStringList, assignments);
    QFETCH(QString, recording_time);
    QFETCH(bool, in_ifd0);
    QFETCH(QString, has_iptc_date);
    QFETCH(QString, has_iptc_time);
    QFETCH(QString, zone);

    // The file is named after the data row, so each row tags and loads its own file.
    const QString path = dir.filePath(QString::fromLatin1(QTest::currentDataTag()) + QStringLiteral(".jpg"));
    QVERIFY(test_files::write_jpeg(path));
    // An empty string means ExifTool wrote every assignment. Otherwise the text is ExifTool's
    // complaint and becomes the failure message.
    const QString error = test_files::tag_write_error(path, assignments);
    QVERIFY2(error.isEmpty(), qPrintable(error));

    // The cache is one instance shared by all tests, so results from earlier rows stay in it
    // unless it is cleared.
    const auto cache = exif_cache::instance();
    cache->load_file(path);

    const exif_tag_map tags = cache->tags.value(path);
    // The file name shows that ExifTool's tags were stored under this exact path.
    QCOMPARE(tags.value(QStringLiteral("System:FileName")), QFileInfo(path).fileName());
    const exif_cache::value_map values = cache->values.value(path);
    const QStringList fields{values.value(exif_key::rec_year),   values.value(exif_key::rec_month),
                             values.value(exif_key::rec_day),    values.value(exif_key::rec_hour),
                             values.value(exif_key::rec_minute), values.value(exif_key::rec_second)};
    // The six fields joined with blanks, for example "2019 07 05 14 03 59", match the expected
    // column in one comparison.
    QCOMPARE(fields.join(QLatin1Char(' ')), recording_time);
    QCOMPARE(values.contains(exif_key::date_time_original_in_ifd0), in_ifd0);
    QCOMPARE(values.value(exif_key::has_iptc_date), has_iptc_date);
    QCOMPARE(values.value(exif_key::has_iptc_time), has_iptc_time);
    QCOMPARE(values.value(exif_key::iptc_timezone), zone);
    // Every row expects has_data to be "true" once the file is loaded.
    QCOMPARE(values.value(exif_key::has_data), QStringLiteral("true"));
}

void tst_exif_cache_exiftool::file_without_tags_uses_creation_time()
{
    const QString path = dir.filePath(QStringLiteral("untagged.jpg"));
    QVERIFY(test_files::write_jpeg(path));
    const auto cache = exif_cache::instance();
    cache->load_file(path);

    // Even an untagged JPEG yields tags from ExifTool.
    QVERIFY(!cache->tags.value(path).isEmpty());
    const exif_cache::value_map values = cache->values.value(path);
    const QString text = QStringList{values.value(exif_key::rec_year),   values.value(exif_key::rec_month),
                                     values.value(exif_key::rec_day),    values.value(exif_key::rec_hour),
                                     values.value(exif_key::rec_minute), values.value(exif_key::rec_second)}
                             .join(QLatin1Char(' '));
    // Parses the joined fields, for example "2024 01 02 03 04 05", back into a local date and
    // time.
    const QDateTime created = QDateTime::fromString(text, QStringLiteral("yyyy MM dd HH mm ss"));
    QVERIFY2(created.isValid(), qPrintable(text));
    // The file was written moments ago, so a time within 300 seconds of now shows the recording
    // time came from the file's creation time.
    QVERIFY(qAbs(created.secsTo(QDateTime::currentDateTime())) < 300);
    QCOMPARE(values.value(exif_key::has_iptc_date), QStringLiteral("false"));
    QCOMPARE(values.value(exif_key::iptc_timezone), QString());
}

void tst_exif_cache_exiftool::unreadable_file_still_gets_values()
{
    // This path is never written, so ExifTool has no file to read.
    const QString path = dir.filePath(QStringLiteral("not there.jpg"));
    const auto cache = exif_cache::instance();
    cache->load_file(path);

    const exif_cache::value_map values = cache->values.value(path);
    // Loading still stores has_data as "true" and both IPTC flags as "false".
    QCOMPARE(values.value(exif_key::has_data), QStringLiteral("true"));
    QCOMPARE(values.value(exif_key::has_iptc_date), QStringLiteral("false"));
    QCOMPARE(values.value(exif_key::has_iptc_time), QStringLiteral("false"));
    // ExifTool read nothing, so there is no recording time at all.
    QVERIFY(!values.contains(exif_key::rec_year));
}

// Builds main without a GUI application. Qt still finds every slot in the class through the moc
// output.
QTEST_GUILESS_MAIN(tst_exif_cache_exiftool)
// Reads started ahead run behind the requests before them; each answer must
// reach its own file, whichever order the files are then loaded in, and a read
// nobody takes must not answer a later request.
void tst_exif_cache_exiftool::reads_ahead_reach_their_own_files()
{
    // Each file gets a different year, so the year read back shows which file's answer reached
    // which path.
    const QStringList years{QStringLiteral("2011"), QStringLiteral("2012"), QStringLiteral("2013"),
                            QStringLiteral("2014")};
    QStringList paths;
    for (const QString& year : years) {
        const QString path = dir.filePath(QStringLiteral("ahead_%1.jpg").arg(year));
        QVERIFY(test_files::write_jpeg(path));
        const QString error = test_files::tag_write_error(
            path, {QStringLiteral("-ExifIFD:DateTimeOriginal=%1:03:04 05:06:07").arg(year)});
        QVERIFY2(error.isEmpty(), qPrintable(error));
        paths << path;
    }
    const auto cache = exif_cache::instance();
    // Clears results from earlier tests, so only the reads started here can fill these paths.
    cache->clear();
    // Reads back the recording year the cache now holds for a path. The result is empty when
    // nothing was stored.
    const auto year_of = [&cache](const QString& path) { return cache->values.value(path).value(exif_key::rec_year); };

    cache->read_ahead(paths.at(0));
    cache->read_ahead(paths.at(1));
    cache->read_ahead(paths.at(1)); // once per path
    cache->read_ahead(paths.at(2));
    cache->load_file(paths.at(3)); // read at once, behind the three
    // The loads below run in an order different from the order the reads ahead were started.
    cache->load_file(paths.at(2));
    cache->load_file(paths.at(0));
    cache->load_file(paths.at(1));
    for (int i = 0; i < paths.size(); ++i)
        QCOMPARE(year_of(paths.at(i)), years.at(i));

    // Started and never taken: the next reads get their own answers.
    cache->clear();
    cache->read_ahead(paths.at(0));
    cache->read_ahead(paths.at(1));
    // The two reads started above are dropped without being taken. Their answers must not be
    // handed to the next requests.
    cache->drop_reads_ahead();
    cache->load_file(paths.at(2));
    cache->load_file(paths.at(3));
    QCOMPARE(year_of(paths.at(2)), years.at(2));
    QCOMPARE(year_of(paths.at(3)), years.at(3));
    // Path 1's read ahead was dropped, so this load must read the file itself and still get 2012.
    cache->load_file(paths.at(1));
    QCOMPARE(year_of(paths.at(1)), years.at(1));
    // Leaves the shared cache empty after the test.
    cache->clear();
}

#include "tst_exif_cache_exiftool.moc"
