/*
 * Drives the time_adjustment strip with simulated key clicks and checks the records its
 * time_offset_changed signal sends. Each record carries the strip's whole state: year, month, day,
 * hour, minute and second, whether the zone changes, and by how many hours. So every accepted
 * keystroke sends a full record, and a refused key sends none. init makes a fresh shown strip and
 * cleanup deletes it; tests that need another locale rebuild it first. Zone text out of range, or
 * not a number in the locale, gets a changed border and applies no zone.
 */
#include "app/time_adjustment.h"

#include "orv/styled_inputs.h"

#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QSignalSpy>
#include <QtTest>

using record = QVariantList;
using record_list = QList<record>;

namespace {

// Field order matches the signal's arguments as the spy records them, so index 3 is the hour,
// index 6 the alter-zone flag and index 7 the zone hours.
record offset(int year, int month, int day, int hour, int minute, int second, bool alter_timezone, double timezone)
{
    return {year, month, day, hour, minute, second, alter_timezone, timezone};
}

record zone(bool alter_timezone, double timezone)
{
    return offset(0, 0, 0, 0, 0, 0, alter_timezone, timezone);
}

// The all-zero record, with no zone change, that an empty or blank strip sends.
const record no_offset = zone(false, 0.0);

// Turns the spy's argument lists into records so a whole sequence of emissions can be compared
// with one QCOMPARE.
record_list records_of(const QSignalSpy& spy)
{
    record_list records;
    for (const QList<QVariant>& args : spy)
        records.append(args);
    return records;
}

} // namespace

class tst_time_adjustment : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void starts_empty_and_silent();
    void typing_sends_whole_record_data();
    void typing_sends_whole_record();
    void decimal_comma_of_the_locale_is_read();
    void decimal_separators_data();
    void decimal_separators();
    void emptying_zone_field_drops_zone_change();
    void zone_it_cannot_mean_is_marked_and_applies_no_zone_data();
    void zone_it_cannot_mean_is_marked_and_applies_no_zone();
    void fields_add_up_in_one_record();
    void clear_sends_one_record_per_filled_field_data();
    void clear_sends_one_record_per_filled_field();
    void focus_and_tooltips_reach_the_fields();

private:
    QLineEdit* field(const QString& name) const;

    // Replaced by init before each test and deleted in cleanup; the locale tests delete and
    // rebuild it in the middle of a test.
    time_adjustment* strip = nullptr;
};

void tst_time_adjustment::initTestCase()
{
    QLocale::setDefault(QLocale::c()); // decimal point, whatever the machine's language
}

void tst_time_adjustment::init()
{
    strip = new time_adjustment(nullptr);
    strip->show();
    QVERIFY(QTest::qWaitForWindowExposed(strip));
}

void tst_time_adjustment::cleanup()
{
    delete strip;
    strip = nullptr;
    // Undoes the German and English defaults set by the locale tests, so the next strip is built
    // under C again.
    QLocale::setDefault(QLocale::c());
}

QLineEdit* tst_time_adjustment::field(const QString& name) const
{
    auto* edit = strip->findChild<QLineEdit*>(name);
    // qFatal ends the whole run rather than failing one test, so a renamed field stops every later
    // test too.
    if (!edit)
        qFatal("no field %s", qPrintable(name));
    return edit;
}

void tst_time_adjustment::starts_empty_and_silent()
{
    const QStringList names{"lineedit_year",   "lineedit_month",  "lineedit_day",     "lineedit_hour",
                            "lineedit_minute", "lineedit_second", "lineedit_timezone"};
    for (const QString& name : names) {
        QVERIFY2(field(name)->text().isEmpty(), qPrintable(name));
        QCOMPARE(field(name)->placeholderText(), name == "lineedit_timezone" ? QString() : QString("0"));
    }
    QVERIFY(!strip->has_timezone_offset());

    QSignalSpy spy(strip, &time_adjustment::time_offset_changed);
    // Calling the slot directly with every field empty sends exactly one all-zero record.
    strip->values_changed();
    QCOMPARE(records_of(spy), record_list{no_offset});
}

void tst_time_adjustment::typing_sends_whole_record_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");
    QTest::addColumn<record_list>("records");

    // One record per accepted key: typing "12" sends hour 1 after the first key and hour 12 after
    // the second.
    QTest::newRow("hour 12 sends two records")
        << "lineedit_hour" << "12" << "12" << record_list{offset(0, 0, 0, 1, 0, 0, false, 0), offset(0, 0, 0, 12, 0, 0, false, 0)};
    QTest::newRow("lone minus counts as 0")
        << "lineedit_year" << "-" << "-" << record_list{no_offset};
    QTest::newRow("negative months")
        << "lineedit_month" << "-3" << "-3" << record_list{no_offset, offset(0, -3, 0, 0, 0, 0, false, 0)};
    QTest::newRow("400 days")
        << "lineedit_day" << "400" << "400"
        << record_list{offset(0, 0, 4, 0, 0, 0, false, 0), offset(0, 0, 40, 0, 0, 0, false, 0), offset(0, 0, 400, 0, 0, 0, false, 0)};
    // Of the four keys, x and the point are refused and send nothing. Only "1" and "15" produce
    // records.
    QTest::newRow("letters and points are refused")
        << "lineedit_minute" << "1x.5" << "15" << record_list{offset(0, 0, 0, 0, 1, 0, false, 0), offset(0, 0, 0, 0, 15, 0, false, 0)};
    QTest::newRow("seconds")
        << "lineedit_second" << "7" << "7" << record_list{offset(0, 0, 0, 0, 0, 7, false, 0)};
    // "5." still reads as 5, so three keys give 5, 5, 5.5.
    QTest::newRow("zone 5.5")
        << "lineedit_timezone" << "5.5" << "5.5" << record_list{zone(true, 5), zone(true, 5), zone(true, 5.5)};
    QTest::newRow("zone lone minus is a change of 0 hours")
        << "lineedit_timezone" << "-" << "-" << record_list{zone(true, 0)};
    QTest::newRow("zone -3.75")
        << "lineedit_timezone" << "-3.75" << "-3.75"
        << record_list{zone(true, 0), zone(true, -3), zone(true, -3), zone(true, -3.7), zone(true, -3.75)};
    QTest::newRow("zone refuses a third decimal")
        << "lineedit_timezone" << "1.234" << "1.23"
        << record_list{zone(true, 1), zone(true, 1), zone(true, 1.2), zone(true, 1.23)};
    // "20" is kept as typed, but the rows here accept zones only from -12 through 14. The second
    // record therefore turns the zone change off instead of repeating 2.
    QTest::newRow("zone 20 stands though out of range, and applies no zone")
        << "lineedit_timezone" << "20" << "20" << record_list{zone(true, 2), zone(false, 0)};
    // The third digit is refused outright, so only two records are sent; "15" is out of range and
    // applies no zone.
    QTest::newRow("zone refuses a third digit")
        << "lineedit_timezone" << "150" << "15" << record_list{zone(true, 1), zone(false, 0)};
}

void tst_time_adjustment::typing_sends_whole_record()
{
    QFETCH(QString, name);
    QFETCH(QString, keys);
    QFETCH(QString, text);
    QFETCH(record_list, records);

    QSignalSpy spy(strip, &time_adjustment::time_offset_changed);
    QTest::keyClicks(field(name), keys);
    QCOMPARE(field(name)->text(), text);
    QCOMPARE(records_of(spy), records);
    // has_timezone_offset follows the alter-zone flag, column 6, of the last record sent.
    QCOMPARE(strip->has_timezone_offset(), records.last().at(6).toBool());
}

void tst_time_adjustment::decimal_comma_of_the_locale_is_read()
{
    delete strip; // the validator takes the locale of the moment it is made
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    strip = new time_adjustment(nullptr);

    QSignalSpy spy(strip, &time_adjustment::time_offset_changed);
    QTest::keyClicks(field("lineedit_timezone"), "5,5");
    QCOMPARE(field("lineedit_timezone")->text(), QString("5,5"));
    QVERIFY(!spy.isEmpty());
    // With the German default, the comma is taken as the decimal separator: "5,5" ends as 5.5
    // hours.
    QCOMPARE(spy.last(), zone(true, 5.5));
}

void tst_time_adjustment::decimal_separators_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<bool>("marked");
    QTest::addColumn<record>("last");
    const QLocale c = QLocale::c();
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    QTest::newRow("point, C") << c << "-3.75" << false << zone(true, -3.75);
    QTest::newRow("point, English") << english << "5.5" << false << zone(true, 5.5);
    // In English the comma is a group separator, so "5,5" stays in the field but is marked and
    // sends no zone change.
    QTest::newRow("comma, English: group separator, no number") << english << "5,5" << true << no_offset;
    QTest::newRow("comma, German") << german << "-3,75" << false << zone(true, -3.75);
    // The point is read as a decimal point in every locale.
    QTest::newRow("point, German") << german << "1.5" << false << zone(true, 1.5);
    // 14.5 is above the accepted range even when it is read correctly, so it is marked.
    QTest::newRow("comma, German, out of range") << german << "14,5" << true << no_offset;
}

void tst_time_adjustment::decimal_separators()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, keys);
    QFETCH(bool, marked);
    QFETCH(record, last);
    delete strip; // the validator takes the locale of the moment it is made
    QLocale::setDefault(locale);
    strip = new time_adjustment(nullptr);
    // The cast gives access to border_color; a border that differs from default_border_color is
    // what these tests call marked.
    auto* zone_field = qobject_cast<orv::lineedit*>(field("lineedit_timezone"));
    QVERIFY(zone_field);

    QSignalSpy spy(strip, &time_adjustment::time_offset_changed);
    QTest::keyClicks(zone_field, keys);
    QCOMPARE(zone_field->text(), keys);
    QCOMPARE(zone_field->border_color != zone_field->default_border_color, marked);
    QVERIFY(!spy.isEmpty());
    QCOMPARE(spy.last(), last);
}

void tst_time_adjustment::emptying_zone_field_drops_zone_change()
{
    QTest::keyClicks(field("lineedit_timezone"), "5.5");
    QVERIFY(strip->has_timezone_offset());
    QSignalSpy spy(strip, &time_adjustment::time_offset_changed);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(field("lineedit_timezone"), Qt::Key_Backspace);
    // Backspacing "5.5" leaves "5." and then "5", both 5 hours, and finally an empty field, which
    // drops the zone change.
    QCOMPARE(records_of(spy), (record_list{zone(true, 5), zone(true, 5), zone(false, 0)}));
    QVERIFY(!strip->has_timezone_offset());
}

void tst_time_adjustment::zone_it_cannot_mean_is_marked_and_applies_no_zone_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<bool>("marked");
    QTest::addColumn<record>("last"); // the last record sent; empty: none
    // Marked text applies no zone change, not the last valid text before it.
    QTest::newRow("20") << "20" << true << no_offset;
    QTest::newRow("15") << "15" << true << no_offset;
    QTest::newRow("-12.5") << "-12.5" << true << no_offset;
    QTest::newRow("14.01") << "14.01" << true << no_offset;
    QTest::newRow("-13") << "-13" << true << no_offset;
    QTest::newRow("comma under a decimal point") << "1,5" << true << no_offset;
    QTest::newRow("trailing comma under a decimal point") << "1," << true << no_offset;
    // A comma cannot start the text in the C locale, so nothing is typed or sent. The empty record
    // stands for no emission.
    QTest::newRow("comma alone is refused") << "," << false << record();
    QTest::newRow("-12") << "-12" << false << zone(true, -12);
    QTest::newRow("14") << "14" << false << zone(true, 14);
    QTest::newRow("lone minus") << "-" << false << zone(true, 0);
}

void tst_time_adjustment::zone_it_cannot_mean_is_marked_and_applies_no_zone()
{
    QFETCH(QString, keys);
    QFETCH(bool, marked);
    QFETCH(record, last);
    auto* zone_field = qobject_cast<orv::lineedit*>(field("lineedit_timezone"));
    QVERIFY(zone_field);

    QSignalSpy spy(strip, &time_adjustment::time_offset_changed);
    QTest::keyClicks(zone_field, keys);
    QCOMPARE(zone_field->border_color != zone_field->default_border_color, marked);
    QCOMPARE(spy.isEmpty() ? record() : spy.last(), last);
    QCOMPARE(strip->has_timezone_offset(), !last.isEmpty() && last.at(6).toBool());

    // Another field's edit carries the same zone change: none for marked text.
    QTest::keyClicks(field("lineedit_hour"), "1");
    // The hour edit must carry the zone state left by the zone field; for a refused comma there
    // was no record, so the all-zero one is the base.
    record expected = last.isEmpty() ? no_offset : last;
    expected[3] = 1;
    QCOMPARE(spy.last(), expected);

    // Emptying the field clears the mark and the zone change.
    zone_field->clear();
    QCOMPARE(zone_field->border_color, zone_field->default_border_color);
    QCOMPARE(spy.last(), offset(0, 0, 0, 1, 0, 0, false, 0));
}

void tst_time_adjustment::fields_add_up_in_one_record()
{
    QSignalSpy spy(strip, &time_adjustment::time_offset_changed);
    QTest::keyClicks(field("lineedit_year"), "1");
    QTest::keyClicks(field("lineedit_month"), "-2");
    QTest::keyClicks(field("lineedit_day"), "3");
    QTest::keyClicks(field("lineedit_hour"), "4");
    QTest::keyClicks(field("lineedit_minute"), "5");
    QTest::keyClicks(field("lineedit_second"), "6");
    QTest::keyClicks(field("lineedit_timezone"), "-1");
    // Nine records: one each for year, day, hour, minute and second, and two each for "-2" and
    // "-1", whose lone minus is accepted and sends a record.
    QCOMPARE(spy.size(), 9);
    QCOMPARE(spy.last(), offset(1, -2, 3, 4, 5, 6, true, -1));
}

void tst_time_adjustment::clear_sends_one_record_per_filled_field_data()
{
    QTest::addColumn<QStringList>("filled"); // pairs of field name and text
    QTest::addColumn<record_list>("records");

    // With nothing filled, clear sends nothing.
    QTest::newRow("all empty") << QStringList{} << record_list{};
    QTest::newRow("one field") << QStringList{"lineedit_hour", "3"} << record_list{no_offset};
    QTest::newRow("lone minus counts as filled") << QStringList{"lineedit_second", "-"} << record_list{no_offset};
    QTest::newRow("year and zone")
        << QStringList{"lineedit_year", "2", "lineedit_timezone", "5.5"}
        << record_list{zone(true, 5.5), no_offset};
    // Clearing walks the fields from year to zone. Day empties first, minute and zone -1 remain.
    // Then minute empties, leaving zone -1. Last the zone empties, leaving no offset.
    QTest::newRow("day, minute and zone cleared in field order")
        << QStringList{"lineedit_timezone", "-1", "lineedit_minute", "30", "lineedit_day", "4"}
        << record_list{offset(0, 0, 0, 0, 30, 0, true, -1), zone(true, -1), no_offset};
}

void tst_time_adjustment::clear_sends_one_record_per_filled_field()
{
    QFETCH(QStringList, filled);
    QFETCH(record_list, records);

    // Reads name and text pairs; the bound skips a trailing name without text.
    for (int i = 0; i + 1 < filled.size(); i += 2)
        QTest::keyClicks(field(filled[i]), filled[i + 1]);
    QSignalSpy spy(strip, &time_adjustment::time_offset_changed);
    strip->clear();
    QCOMPARE(records_of(spy), records);
    QVERIFY(!strip->has_timezone_offset());
}

void tst_time_adjustment::focus_and_tooltips_reach_the_fields()
{
    strip->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(strip));
    strip->init_focus();
    // Polled because focus can arrive after the call returns.
    QTRY_COMPARE(QApplication::focusWidget(), field("lineedit_year"));

    // Tab runs through the fields in order.
    const QStringList order{"lineedit_month", "lineedit_day",    "lineedit_hour",
                            "lineedit_minute", "lineedit_second", "lineedit_timezone"};
    for (const QString& name : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), field(name));
    }

    const QString tip = QStringLiteral("Shift all recording times");
    strip->setWidgetsToolTip(tip);
    const QList<QLabel*> labels = strip->findChildren<QLabel*>();
    const QList<QLineEdit*> fields = strip->findChildren<QLineEdit*>();
    // Seven labels and seven fields, one for each offset part, and each must carry the tooltip set
    // on the strip.
    QCOMPARE(labels.size(), 7);
    QCOMPARE(fields.size(), 7);
    for (QWidget* widget : labels)
        QCOMPARE(widget->toolTip(), tip);
    for (QWidget* widget : fields)
        QCOMPARE(widget->toolTip(), tip);
}

QTEST_MAIN(tst_time_adjustment)
#include "tst_time_adjustment.moc"
