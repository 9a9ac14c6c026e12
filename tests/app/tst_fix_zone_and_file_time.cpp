// What a fix writes as the files' zone and, for a file without any date tag,
// as its time: the zone field applies what it shows or, while marked, nothing;
// fractional zones keep their exact minute; the file system's time of a file
// is the time of the picture, not of the copy. Real files, real ExifTool.
#include "app/mainwindow.h"
#include "support/exiftool_reader.h"
#include "support/main_window_driver.h"
#include "support/modal_answerer.h"
#include "support/shared_exiftool.h"
#include "support/test_files.h"
#include "support/window_test_fixture.h"

#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QtTest>

using exiftool_reader::tag_dump;

namespace {

const QString iptc_date = QStringLiteral("IPTC:DateCreated");
const QString iptc_time = QStringLiteral("IPTC:TimeCreated");

// A JPEG with a recording time and, when zone is not empty, IPTC date and
// time that carry it.
bool make_photo(const QString& path, const QString& zone)
{
    QStringList assignments{"-ExifIFD:DateTimeOriginal=2019:07:05 14:03:59"};
    if (!zone.isEmpty())
        assignments << "-IPTC:DateCreated=2019:07:05" << "-IPTC:TimeCreated=14:03:59" + zone;
    return test_files::make_media(path, "jpg") && test_files::set_tags(path, assignments);
}

} // namespace

class tst_fix_zone_and_file_time : public QObject, private window_test_fixture
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void marked_zone_field_applies_no_zone_data();
    void marked_zone_field_applies_no_zone();
    void fractional_zone_is_written_to_the_minute_data();
    void fractional_zone_is_written_to_the_minute();
    void file_without_dates_takes_its_modification_time_data();
    void file_without_dates_takes_its_modification_time();

private:
    // The files are made and read back through one ExifTool.
    test_support::shared_exiftool exiftool;
    // The new-time column's text of the row showing path.
    QString new_time_shown(const QString& path) const;
};

void tst_fix_zone_and_file_time::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QLocale::setDefault(QLocale::c()); // a decimal point and a comma that is none
}

void tst_fix_zone_and_file_time::init()
{
    set_up();
}

void tst_fix_zone_and_file_time::cleanup()
{
    tear_down();
}

QString tst_fix_zone_and_file_time::new_time_shown(const QString& path) const
{
    const QAbstractItemModel* model = driver->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->index(row, 0).data(Qt::UserRole).toString() == path)
            return model->index(row, 2).data().toString();
    }
    return QString();
}

void tst_fix_zone_and_file_time::marked_zone_field_applies_no_zone_data()
{
    QTest::addColumn<QString>("keys"); // typed into the zone field; each stands, marked
    // Each of these passes through a valid zone change on the way.
    QTest::newRow("20") << "20";
    QTest::newRow("15") << "15";
    QTest::newRow("14.01") << "14.01";
    QTest::newRow("-12.5") << "-12.5";
    QTest::newRow("comma under a decimal point") << "1,5";
}

void tst_fix_zone_and_file_time::marked_zone_field_applies_no_zone()
{
    QFETCH(QString, keys);
    const QString zoned = path_of("zoned.jpg");
    const QString plain = path_of("plain.jpg");
    QVERIFY(make_photo(zoned, "+02:00"));
    QVERIFY(make_photo(plain, QString()));

    driver->load({zoned, plain});
    driver->type_offset("hour", "1");
    driver->type_offset("timezone", keys);
    QCOMPARE(driver->window()->findChild<QLineEdit*>("lineedit_timezone")->text(), keys);

    // The rows show their zone unchanged ...
    QVERIFY2(new_time_shown(zoned).endsWith("  UTC+02:00"), qPrintable(new_time_shown(zoned)));
    QVERIFY2(!new_time_shown(plain).contains("UTC"), qPrintable(new_time_shown(plain)));

    // ... and the fix writes none: the time moves, the zone stays, no IPTC is added.
    driver->click("button_fix_time");
    QCOMPARE(answerer->seen.size(), 0);
    const tag_dump zoned_dates = exiftool_reader::dates(zoned);
    QCOMPARE(zoned_dates.value("ExifIFD:DateTimeOriginal"), QString("2019:07:05 15:03:59"));
    QCOMPARE(zoned_dates.value(iptc_time), QString("15:03:59+02:00"));
    const tag_dump plain_dates = exiftool_reader::dates(plain);
    QCOMPARE(plain_dates.value("ExifIFD:DateTimeOriginal"), QString("2019:07:05 15:03:59"));
    QVERIFY(!plain_dates.contains(iptc_date));
    QVERIFY(!plain_dates.contains(iptc_time));
}

void tst_fix_zone_and_file_time::fractional_zone_is_written_to_the_minute_data()
{
    QTest::addColumn<QString>("stored"); // the file's IPTC zone; empty: no IPTC
    QTest::addColumn<QString>("change"); // typed into the zone field
    QTest::addColumn<QString>("written");
    // In single precision each sum lies just below its value; cut instead of
    // rounded, the minutes would come out one short.
    QTest::newRow("+02:00 moved by 0.3") << "+02:00" << "0.3" << "+02:18";
    QTest::newRow("no zone, -10.2") << "" << "-10.2" << "-10:12";
    QTest::newRow("+05:45 moved by -0.3") << "+05:45" << "-0.3" << "+05:27";
}

void tst_fix_zone_and_file_time::fractional_zone_is_written_to_the_minute()
{
    QFETCH(QString, stored);
    QFETCH(QString, change);
    QFETCH(QString, written);
    const QString path = path_of("photo.jpg");
    QVERIFY(make_photo(path, stored));

    driver->load({path});
    driver->type_offset("hour", "1");
    driver->type_offset("timezone", change);
    QVERIFY2(new_time_shown(path).endsWith("  UTC" + written), qPrintable(new_time_shown(path)));

    driver->click("button_fix_time");
    QCOMPARE(answerer->seen.size(), 0);
    const tag_dump dates = exiftool_reader::dates(path);
    QCOMPARE(dates.value(iptc_date), QString("2019:07:05"));
    QCOMPARE(dates.value(iptc_time), "15:03:59" + written);
}

void tst_fix_zone_and_file_time::file_without_dates_takes_its_modification_time_data()
{
    QTest::addColumn<QString>("change"); // typed into the zone field
    QTest::addColumn<tag_dump>("written");
    // The zone is Europe/Berlin's: +01:00 in March.
    QTest::newRow("no zone entered") << ""
                                     << tag_dump{{"System:FileModifyDate", "2021:03:04 11:20:30+01:00"}};
    // No date tag is added to a file that has none; the file system takes the
    // instant that this time in the new zone is.
    QTest::newRow("zone entered") << "2" << tag_dump{{"System:FileModifyDate", "2021:03:04 10:20:30+01:00"}};
}

void tst_fix_zone_and_file_time::file_without_dates_takes_its_modification_time()
{
    QFETCH(QString, change);
    QFETCH(tag_dump, written);
    // Made now, as a copy is, but last changed long ago: the picture's time.
    const QString path = path_of("copied.jpg");
    QVERIFY(test_files::make_media(path, "jpg"));
    const QDateTime modified(QDate(2021, 3, 4), QTime(10, 20, 30), Qt::LocalTime);
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
    }

    driver->load({path});
    QCOMPARE(driver->rows().size(), 1);
    QCOMPARE(driver->rows().first().recording_time, modified);
    driver->type_offset("hour", "1");
    if (!change.isEmpty())
        driver->type_offset("timezone", change);
    driver->click("button_fix_time");
    QCOMPARE(answerer->seen.size(), 0);

    const tag_dump dates = exiftool_reader::dates(path);
    for (auto it = written.cbegin(); it != written.cend(); ++it)
        QCOMPARE(dates.value(it.key()), it.value());
    QCOMPARE(dates.contains(iptc_time), written.contains(iptc_time));
}

int main(int argc, char* argv[])
{
    return run_window_test<tst_fix_zone_and_file_time>(argc, argv);
}

#include "tst_fix_zone_and_file_time.moc"
