// The file table model: roles, header, time texts, offsets and zones.
// Runs in the zone Europe/Berlin, so that daylight-saving changes are known.
#include "app/exif_cache.h"
#include "app/table_data_model.h"
#include "exiftool/exiftool.h"
#include "support/message_capture.h"
#include "support/model_rows.h"
#include "support/test_files.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <ctime>

namespace {

// Display format set in init for every test; expected texts such as "24.12.2019 - 18:30:00" follow
// this pattern.
const QString display = QStringLiteral("dd.MM.yyyy - HH:mm:ss");

// Shift handed to datetime_offset_changed field by field. Aggregate initialisation fills from
// years onward, so offset{0, 1, 1} is one month and one day, and the fields left out stay zero.
struct offset
{
    int years = 0, months = 0, days = 0, hours = 0, minutes = 0, seconds = 0;
};

// Builds the tags a row is given: always the EXIF recording time, plus the IPTC time with its UTC
// offset only when iptc_time is not null.
exif_tag_map tags_recorded_at(const QString& text, const QString& iptc_time = QString())
{
    exif_tag_map tags{{QStringLiteral("ExifIFD:DateTimeOriginal"), text}};
    if (!iptc_time.isNull())
        tags.insert(QStringLiteral("IPTC:TimeCreated"), iptc_time);
    return tags;
}

} // namespace

// Declaring the metatypes lets offset and input_change serve as QTest data columns read back with
// QFETCH.
Q_DECLARE_METATYPE(offset)

// What changes after a row has been shown once.
enum class input_change { display_format, time_offset, zone_change, cached_values, rows_reloaded };
Q_DECLARE_METATYPE(input_change)

class tst_table_data_model : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void rows_and_roles();
    void header();
    void same_path_is_added_once();
    void undecodable_name_is_left_out();

    // Each _data slot fills a table, and QtTest runs the matching slot once per row, where QFETCH
    // reads the values.
    void offset_applied_data();
    void offset_applied();
    void time_texts_data();
    void time_texts();
    void no_display_format_shows_dash();
    void changes_update_rows_without_resorting();
    void shown_times_follow_every_input_data();
    void shown_times_follow_every_input();

private:
    QString make_file(const QString& name);

    QTemporaryDir dir;
    // Owned by the test: created in init and deleted in cleanup around every test function.
    table_data_model* model = nullptr;
};

// Writes a JPEG only when no file of that name exists yet, so rows of a data-driven test reuse one
// file. A failed write ends the whole run through qFatal.
QString tst_table_data_model::make_file(const QString& name)
{
    const QString path = dir.filePath(name);
    if (!QFileInfo::exists(path) && !test_files::write_jpeg(path))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void tst_table_data_model::initTestCase()
{
    // QSignalSpy needs these types registered to record layoutAboutToBeChanged and layoutChanged,
    // whose arguments use them.
    qRegisterMetaType<QList<QPersistentModelIndex>>();
    qRegisterMetaType<QAbstractItemModel::LayoutChangeHint>();
}

void tst_table_data_model::init()
{
    QVERIFY(dir.isValid());
    // Each test starts with a fresh model that already has the display format; without it the time
    // cells show "-".
    model = new table_data_model(nullptr);
    model->datetime_format_changed(display);
}

void tst_table_data_model::cleanup()
{
    delete model;
    model = nullptr;
    // The exif cache is a process-wide instance. Emptying it keeps the values read for a path in
    // one test from reaching the rows of the next.
    exif_cache::instance()->clear();
}

void tst_table_data_model::cleanupTestCase()
{
    orv::exiftool::shutdown(false);
}

void tst_table_data_model::rows_and_roles()
{
    const QString path = make_file(QStringLiteral("holiday 1.jpg"));
    test_support::add_row_with_tags(*model, path, tags_recorded_at(QStringLiteral("2019:12:24 18:30:00")));
    // A one-day offset makes the new-time column differ from the recording time: 24 December 18:30
    // becomes 25 December 18:30.
    model->datetime_offset_changed(0, 0, 1, 0, 0, 0, false, 0.0);

    QCOMPARE(model->rowCount(), 1);
    QCOMPARE(model->columnCount(), 3);
    // A recording time without a zone is read as local time, here Europe/Berlin.
    const QDateTime recorded(QDate(2019, 12, 24), QTime(18, 30), Qt::LocalTime);
    QCOMPARE(model->index(0, 0).data(), QVariant(QStringLiteral("holiday 1.jpg")));
    QCOMPARE(model->index(0, 0).data(Qt::UserRole), QVariant(path));
    QCOMPARE(model->index(0, 1).data(Qt::UserRole).toDateTime(), recorded);
    QCOMPARE(model->index(0, 1).data(Qt::UserRole).toDateTime().timeSpec(), Qt::LocalTime);
    QCOMPARE(model->index(0, 2).data(Qt::UserRole).toDateTime(), recorded.addDays(1));
    QCOMPARE(model->index(0, 1).data().toString(), QStringLiteral("24.12.2019 - 18:30:00"));
    QCOMPARE(model->index(0, 2).data().toString(), QStringLiteral("25.12.2019 - 18:30:00"));
    // Only the display and user roles carry values; the tooltip and edit roles give an invalid
    // QVariant.
    QVERIFY(!model->index(0, 1).data(Qt::ToolTipRole).isValid());
    QVERIFY(!model->index(0, 0).data(Qt::EditRole).isValid());
}

void tst_table_data_model::header()
{
    const QStringList titles{"Photos", "Recording Time", "New Recording Time"};
    for (int section = 0; section < 3; ++section) {
        QCOMPARE(model->headerData(section, Qt::Horizontal).toString(), titles.at(section));
        QCOMPARE(model->headerData(section, Qt::Horizontal, Qt::TextAlignmentRole).toUInt(), 0x81u);
        QCOMPARE(model->headerData(section, Qt::Horizontal, Qt::InitialSortOrderRole).toInt(), 0);
        // The name column asks for a width of 300; the time columns leave the width at -1, and all
        // three ask for a height of 30.
        QCOMPARE(model->headerData(section, Qt::Horizontal, Qt::SizeHintRole).toSize(),
                 section == 0 ? QSize(300, 30) : QSize(-1, 30));
    }
    const QFont font = model->headerData(1, Qt::Horizontal, Qt::FontRole).value<QFont>();
    QCOMPARE(font.family(), QStringLiteral("FreeSansBold"));
    QCOMPARE(font.weight(), 75);
    QCOMPARE(font.pixelSize(), 14);
    // The vertical header keeps the row numbers of the base model.
    QCOMPARE(model->headerData(0, Qt::Vertical), QVariant(1));
    QVERIFY(!model->headerData(0, Qt::Vertical, Qt::SizeHintRole).isValid());
}

void tst_table_data_model::same_path_is_added_once()
{
    const QString path = make_file(QStringLiteral("a.jpg"));
    const QString other_case = make_file(QStringLiteral("A.jpg"));
    // Counting rowsInserted shows that the second add of the same path emits nothing, and not just
    // that the row count stays at 1.
    QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
    model->add_file(path, true);
    model->add_file(path, true);
    QCOMPARE(model->rowCount(), 1);
    QCOMPARE(inserted.count(), 1);
    // A path that differs only in case gets its own row, so path strings are compared with case.
    model->add_file(other_case, true);
    QCOMPARE(model->rowCount(), 2);
    QCOMPARE(model->index(1, 0).data(Qt::UserRole).toString(), other_case);
    // Every row got its values from the real file.
    QCOMPARE(exif_cache::instance()->values.value(other_case).value(exif_key::has_data), QStringLiteral("true"));
}

void tst_table_data_model::undecodable_name_is_left_out()
{
    // Qt reads the byte 0xff of the name as U+FFFD, which would name another file.
    const QString path = QFile::decodeName(QFile::encodeName(dir.path()) + "/bad\xff.jpg");
    QVERIFY(path.contains(QChar::ReplacementCharacter));
    // The capture collects the logged messages, so the test can see that the skipped file was
    // reported.
    test_support::message_capture log;
    model->add_file(path, true);
    QCOMPARE(model->rowCount(), 0);
    QVERIFY(log.contains(QStringLiteral("Left out")));
}

void tst_table_data_model::offset_applied_data()
{
    QTest::addColumn<QString>("recorded");
    QTest::addColumn<offset>("shift");
    QTest::addColumn<QString>("expected"); // wall-clock text, or empty for invalid

    // Months go before days: 30 January plus one month is clamped to 29 February 2020, and one
    // more day gives 1 March. Adding the day first would end on 29 February.
    QTest::newRow("months before days") << "2020:01:30 10:00:00" << offset{0, 1, 1} << "2020-03-01 10:00:00";
    // A year after 29 February lands on 28 February, since 2021 has no leap day.
    QTest::newRow("leap day plus a year") << "2020:02:29 12:00:00" << offset{1} << "2021-02-28 12:00:00";
    QTest::newRow("back a month to leap day") << "2020:03:31 08:00:00" << offset{0, -1} << "2020-02-29 08:00:00";
    QTest::newRow("negative seconds") << "2020:01:01 00:00:00" << offset{0, 0, 0, 0, 0, -1} << "2019-12-31 23:59:59";
    // 2019-07-05 plus one year, two months and three days is 2020-09-08, and 14:03:59 plus 4:05:06
    // is 18:09:05.
    QTest::newRow("all fields") << "2019:07:05 14:03:59" << offset{1, 2, 3, 4, 5, 6} << "2020-09-08 18:09:05";
    // 596,524 hours are more seconds than an int holds; 24,855 days and 4 hours.
    QTest::newRow("hours beyond int seconds")
        << "2020:01:01 00:00:00" << offset{0, 0, 0, 596524}
        << QDateTime(QDate(2020, 1, 1).addDays(24855), QTime(4, 0)).toString("yyyy-MM-dd HH:mm:ss");
    // Mirrors the row above: 24,855 days are taken off first, then the 4 remaining hours move the
    // time back to 20:00 of the day before.
    QTest::newRow("negative huge hours")
        << "2020:01:01 00:00:00" << offset{0, 0, 0, -596524}
        << QDateTime(QDate(2020, 1, 1).addDays(-24855), QTime(0, 0)).addSecs(-4 * 3600).toString("yyyy-MM-dd HH:mm:ss");
    // Europe/Berlin moves to summer time in the night to 29 March 2020: a day
    // keeps the wall-clock time, 24 hours are 24 elapsed hours.
    QTest::newRow("one day over spring change") << "2020:03:28 12:00:00" << offset{0, 0, 1} << "2020-03-29 12:00:00";
    // From 12:00 winter time, 24 elapsed hours end at 13:00 summer time, because that night is one
    // hour short.
    QTest::newRow("24 hours over spring change")
        << "2020:03:28 12:00:00" << offset{0, 0, 0, 24} << "2020-03-29 13:00:00";
    // The autumn night has 25 hours, so 24 elapsed hours end at 11:00.
    QTest::newRow("24 hours over autumn change")
        << "2020:10:24 12:00:00" << offset{0, 0, 0, 24} << "2020-10-25 11:00:00";
    // Minutes count as elapsed time, like hours, and give the same 11:00.
    QTest::newRow("1440 minutes over autumn change")
        << "2020:10:24 12:00:00" << offset{0, 0, 0, 0, 1440} << "2020-10-25 11:00:00";
    // Month 13 gives no valid date, so the shifted time and the recording time both print as empty
    // text.
    QTest::newRow("invalid recording time stays invalid") << "2020:13:45 12:00:00" << offset{0, 0, 1} << "";
}

void tst_table_data_model::offset_applied()
{
    QFETCH(QString, recorded);
    QFETCH(offset, shift);
    QFETCH(QString, expected);
    // Every row uses the same file name, and init gives a new model, so the model holds just this
    // one row.
    const QString path = make_file(QStringLiteral("shifted.jpg"));
    test_support::add_row_with_tags(*model, path, tags_recorded_at(recorded));
    model->datetime_offset_changed(shift.years, shift.months, shift.days, shift.hours, shift.minutes, shift.seconds,
                                   false, 0.0);

    const QDateTime shifted = model->get_offset_dt(path);
    QCOMPARE(shifted.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), expected);
    // The user role of the new-time column must hold the same value that get_offset_dt returns.
    QCOMPARE(model->index(0, 2).data(Qt::UserRole).toDateTime(), shifted);
    // The recording time itself never moves.
    QCOMPARE(model->get_dt(path).toString(QStringLiteral("yyyy:MM:dd HH:mm:ss")),
             expected.isEmpty() ? QString() : recorded);
}

void tst_table_data_model::time_texts_data()
{
    QTest::addColumn<exif_tag_map>("tags");
    QTest::addColumn<bool>("alter_timezone");
    QTest::addColumn<double>("timezone");
    QTest::addColumn<QString>("recording_text");
    QTest::addColumn<QString>("new_text");

    const QString at = QStringLiteral("2019:12:24 18:30:00");
    const QString shown = QStringLiteral("24.12.2019 - 18:30:00");
    QTest::newRow("no zone, no change") << tags_recorded_at(at) << false << 0.0 << shown << shown;
    // Without a recorded zone the recording text shows none. Choosing a zone adds it only to the
    // new time, written after two spaces as UTC+hh:mm.
    QTest::newRow("no zone, change 2") << tags_recorded_at(at) << true << 2.0 << shown << shown + "  UTC+02:00";
    QTest::newRow("zone, no change")
        << tags_recorded_at(at, "18:30:00+01:00") << false << 0.0 << shown + "  UTC+01:00" << shown + "  UTC+01:00";
    // The chosen change is added to the recorded zone: +2.0 plus -3.5 is -1.5 hours, shown as
    // UTC-01:30.
    QTest::newRow("zone +02:00, change -3.5")
        << tags_recorded_at(at, "18:30:00+02:00") << true << -3.5 << shown + "  UTC+02:00" << shown + "  UTC-01:30";
    // With zero hours and -30 minutes the minus sign still shows, and a change of 0.0 keeps
    // UTC-00:30 in both columns.
    QTest::newRow("zone -00:30, lone minus")
        << tags_recorded_at(at, "18:30:00-00:30") << true << 0.0 << shown + "  UTC-00:30" << shown + "  UTC-00:30";
    // Choosing a zone with a change of 0.0 on a file that has none still adds UTC+00:00 to the new
    // time.
    QTest::newRow("no zone, lone minus") << tags_recorded_at(at) << true << 0.0 << shown << shown + "  UTC+00:00";
    QTest::newRow("date only reads midnight")
        << tags_recorded_at("2019:12:24") << false << 0.0 << "24.12.2019 - 00:00:00" << "24.12.2019 - 00:00:00";
    QTest::newRow("fraction of the seconds cut")
        << tags_recorded_at("2019:12:24 18:30:07.5") << false << 0.0 << "24.12.2019 - 18:30:07" << "24.12.2019 - 18:30:07";
    // Hour 24 is read as 00:00 of the same day, not of the next day.
    QTest::newRow("hour 24 reads midnight")
        << tags_recorded_at("2019:12:24 24:00:00") << false << 0.0 << "24.12.2019 - 00:00:00" << "24.12.2019 - 00:00:00";
    // 30 February is no valid date, so both cells show the dash and the zone from the IPTC tag is
    // dropped.
    QTest::newRow("invalid date, zone is not shown")
        << tags_recorded_at("2019:02:30 10:00:00", "10:00:00+02:00") << true << 1.0 << "-" << "-";
}

void tst_table_data_model::time_texts()
{
    QFETCH(exif_tag_map, tags);
    QFETCH(bool, alter_timezone);
    QFETCH(double, timezone);
    QFETCH(QString, recording_text);
    QFETCH(QString, new_text);
    const QString path = make_file(QStringLiteral("zoned.jpg"));
    test_support::add_row_with_tags(*model, path, tags);
    model->datetime_offset_changed(0, 0, 0, 0, 0, 0, alter_timezone, timezone);

    QCOMPARE(model->index(0, 1).data().toString(), recording_text);
    QCOMPARE(model->index(0, 2).data().toString(), new_text);
    // The model keeps the last zone arguments in its public fields alter_timezone and timezone.
    QCOMPARE(model->alter_timezone, alter_timezone);
    QCOMPARE(model->timezone, timezone);
}

// A model that never received datetime_format_changed shows "-" in both time cells, even though
// the user role holds a valid time.
void tst_table_data_model::no_display_format_shows_dash()
{
    table_data_model fresh(nullptr);
    const QString path = make_file(QStringLiteral("fresh.jpg"));
    test_support::add_row_with_tags(fresh, path, tags_recorded_at("2019:12:24 18:30:00", "18:30:00+01:00"));
    QCOMPARE(fresh.index(0, 1).data().toString(), QStringLiteral("-"));
    QCOMPARE(fresh.index(0, 2).data().toString(), QStringLiteral("-"));
    QVERIFY(fresh.index(0, 1).data(Qt::UserRole).toDateTime().isValid());
}

void tst_table_data_model::changes_update_rows_without_resorting()
{
    const QString early = make_file(QStringLiteral("z early.jpg"));
    const QString late = make_file(QStringLiteral("a late.jpg"));
    test_support::add_row_with_tags(*model, early, tags_recorded_at("2019:01:01 10:00:00"));
    test_support::add_row_with_tags(*model, late, tags_recorded_at("2019:06:01 10:00:00"));
    // Sorting by recording time puts the early file first, although its name sorts last.
    model->sort(1, Qt::AscendingOrder);
    QCOMPARE(model->index(0, 0).data(Qt::UserRole).toString(), early);

    QSignalSpy layout_changed(model, &QAbstractItemModel::layoutChanged);
    model->datetime_format_changed(QStringLiteral("yyyy-MM-dd"));
    model->datetime_offset_changed(0, 0, 0, 1, 0, 0, true, 1.0);
    // Each of the two calls emits layoutChanged once, and neither resorts the rows, so the early
    // file stays in row 0.
    QCOMPARE(layout_changed.count(), 2);
    QCOMPARE(model->index(0, 0).data(Qt::UserRole).toString(), early);
    QCOMPARE(model->index(0, 1).data().toString(), QStringLiteral("2019-01-01"));
    // Row 1 is the late file. The new format drops the time of day, and a zone change of 1.0 on a
    // file without a zone appends UTC+01:00.
    QCOMPARE(model->index(1, 2).data().toString(), QStringLiteral("2019-06-01  UTC+01:00"));
}

void tst_table_data_model::shown_times_follow_every_input_data()
{
    QTest::addColumn<input_change>("change");
    QTest::addColumn<QString>("recording_text");
    QTest::addColumn<QString>("new_text");
    QTest::addColumn<QDateTime>("new_time");

    // The recording time plus the one-day offset that is set before every change.
    const QDateTime next_day(QDate(2019, 12, 25), QTime(18, 30), Qt::LocalTime);
    const QDateTime reloaded_next_day(QDate(2020, 1, 3), QTime(3, 4, 5), Qt::LocalTime);
    QTest::newRow("display format") << input_change::display_format << "2019-12-24 18:30  UTC+01:00"
                                    << "2019-12-25 18:30  UTC+01:00" << next_day;
    // Replacing the one-day offset with two hours gives 20:30 on the same day.
    QTest::newRow("time offset") << input_change::time_offset << "24.12.2019 - 18:30:00  UTC+01:00"
                                 << "24.12.2019 - 20:30:00  UTC+01:00"
                                 << QDateTime(QDate(2019, 12, 24), QTime(20, 30), Qt::LocalTime);
    // The day's offset stays, and the recorded +01:00 plus a change of 2.0 gives +03:00. The new
    // time then carries that fixed offset from UTC instead of local time.
    QTest::newRow("zone change") << input_change::zone_change << "24.12.2019 - 18:30:00  UTC+01:00"
                                 << "25.12.2019 - 18:30:00  UTC+03:00"
                                 << QDateTime(QDate(2019, 12, 25), QTime(18, 30), Qt::OffsetFromUTC, 3 * 3600);
    // Both reload cases end with tags that have no zone, at 2020-01-02 03:04:05. The zone
    // therefore disappears, and the one-day offset gives 3 January.
    QTest::newRow("values in the cache") << input_change::cached_values << "02.01.2020 - 03:04:05"
                                         << "03.01.2020 - 03:04:05" << reloaded_next_day;
    QTest::newRow("rows cleared and loaded again") << input_change::rows_reloaded << "02.01.2020 - 03:04:05"
                                                   << "03.01.2020 - 03:04:05" << reloaded_next_day;
}

// Every cell is read once before the change, so what the model keeps for
// display has to give way to the new inputs.
void tst_table_data_model::shown_times_follow_every_input()
{
    QFETCH(input_change, change);
    QFETCH(QString, recording_text);
    QFETCH(QString, new_text);
    QFETCH(QDateTime, new_time);
    const QString path = make_file(QStringLiteral("changing.jpg"));
    test_support::add_row_with_tags(*model, path, tags_recorded_at("2019:12:24 18:30:00", "18:30:00+01:00"));
    model->datetime_offset_changed(0, 0, 1, 0, 0, 0, false, 0.0);
    // Reading every cell in both roles fills whatever the model keeps for display before the
    // inputs change.
    for (int column = 0; column < model->columnCount(); ++column) {
        QVERIFY(model->index(0, column).data().isValid());
        QVERIFY(model->index(0, column).data(Qt::UserRole).isValid());
    }

    const exif_tag_map other_time = tags_recorded_at("2020:01:02 03:04:05");
    switch (change) {
    case input_change::display_format:
        model->datetime_format_changed(QStringLiteral("yyyy-MM-dd HH:mm"));
        break;
    case input_change::time_offset:
        model->datetime_offset_changed(0, 0, 0, 2, 0, 0, false, 0.0);
        break;
    case input_change::zone_change:
        model->datetime_offset_changed(0, 0, 1, 0, 0, 0, true, 2.0);
        break;
    case input_change::cached_values:
        // Only the cache entry is replaced, with no call on the model, yet the model must show the
        // new values.
        exif_cache::instance()->values.remove(path);
        exif_cache::instance()->load_tags(path, other_time);
        break;
    case input_change::rows_reloaded:
        // The model and the cache are both emptied, so re-adding the same path cannot bring back
        // its old values.
        model->clear();
        exif_cache::instance()->clear();
        test_support::add_row_with_tags(*model, path, other_time);
        break;
    }

    QCOMPARE(model->rowCount(), 1);
    QCOMPARE(model->index(0, 1).data().toString(), recording_text);
    QCOMPARE(model->index(0, 2).data().toString(), new_text);
    QCOMPARE(model->index(0, 2).data(Qt::UserRole).toDateTime(), new_time);
    QCOMPARE(model->get_offset_dt(path), new_time);
}

int main(int argc, char** argv)
{
    // TZ is set and tzset called before QApplication exists, so both the C library and Qt use
    // Berlin time, on which the daylight-saving rows depend.
    qputenv("TZ", "Europe/Berlin");
    tzset();
    QApplication app(argc, argv);
    tst_table_data_model test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_table_data_model.moc"
