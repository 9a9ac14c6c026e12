/*
 * Exercises the date and time format chooser through its radio buttons, its format_changed signal
 * and the "date_format" and "time_format" keys in QSettings. init empties the settings store, and
 * each test then builds a fresh chooser with make_chooser, clicks buttons found by object name,
 * and checks the emitted text, get_datetime_format, the checked button of each group and the
 * stored keys. The combined text the tests expect is the date part, " - ", then the time part.
 * cleanup deletes the chooser and clears the store again, so no stored choice carries over into
 * the next test or data row.
 */
#include "app/datetime_format.h"

#include <QButtonGroup>
#include <QFontInfo>
#include <QLabel>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

class tst_datetime_format : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void defaults_without_stored_settings();
    void click_stores_and_sends_format_data();
    void click_stores_and_sends_format();
    void click_on_checked_button_sends_again();
    void stored_choice_is_restored_data();
    void stored_choice_is_restored();
    void unknown_stored_format_survives_a_click_on_the_other_group();

private:
    void make_chooser();
    QRadioButton* button(const QString& name) const;
    QString checked_in(const QString& group) const;

    // Owned by the test. It is created by make_chooser and deleted in cleanup, or mid-test just
    // before a second make_chooser; it is null between tests.
    datetime_format* chooser = nullptr;
};

void tst_datetime_format::initTestCase()
{
    // Test mode redirects the standard locations to test directories, so the QSettings store these
    // tests clear is kept apart from a real user configuration.
    QStandardPaths::setTestModeEnabled(true);
    // A default-constructed QSettings takes its organization and application names from here, so
    // both must be set before any test opens the settings.
    QCoreApplication::setOrganizationName(QStringLiteral("Orvane"));
    QCoreApplication::setApplicationName(QStringLiteral("tst_datetime_format"));
}

void tst_datetime_format::init()
{
    // Each test starts with no stored keys, so the chooser reads its built-in defaults unless the
    // test writes settings first.
    QSettings().clear();
}

void tst_datetime_format::cleanup()
{
    // Deleting a null pointer does nothing, so this also works when a test failed before
    // make_chooser ran.
    delete chooser;
    chooser = nullptr;
    QSettings().clear();
}

void tst_datetime_format::make_chooser()
{
    chooser = new datetime_format(nullptr);
    // The chooser is shown and exposed so that QTest::mouseClick reaches real, visible buttons.
    chooser->show();
    QVERIFY(QTest::qWaitForWindowExposed(chooser));
}

QRadioButton* tst_datetime_format::button(const QString& name) const
{
    auto* radio = chooser->findChild<QRadioButton*>(name);
    // A wrong object name aborts the whole run with the missing name, instead of returning null to
    // a caller that clicks it.
    if (!radio)
        qFatal("no button %s", qPrintable(name));
    return radio;
}

// Object name of the checked button of "buttongroup_date" or "buttongroup_time".
QString tst_datetime_format::checked_in(const QString& group) const
{
    auto* buttons = chooser->findChild<QButtonGroup*>(group);
    // Returns empty when the group is not found or none of its buttons is checked, so QCOMPARE
    // prints a readable mismatch instead of dereferencing null.
    if (!buttons || !buttons->checkedButton())
        return QString();
    return buttons->checkedButton()->objectName();
}

void tst_datetime_format::defaults_without_stored_settings()
{
    make_chooser();
    // With nothing stored, the chooser falls back to a dotted day-month-year date and a 24-hour
    // time with seconds.
    QCOMPARE(chooser->get_datetime_format(), QStringLiteral("dd.MM.yyyy - HH:mm:ss"));
    QCOMPARE(checked_in("buttongroup_date"), QStringLiteral("rb_ddmmyyyy_dot"));
    QCOMPARE(checked_in("buttongroup_time"), QStringLiteral("rb_hhmmss"));
    // There are 7 date buttons and 2 time buttons. The default date button plus the six date rows
    // of click_stores_and_sends_format_data make the 7, and the default time button plus the
    // "hh:mm" row make the 2.
    QCOMPARE(chooser->findChild<QButtonGroup*>("buttongroup_date")->buttons().size(), 7);
    QCOMPARE(chooser->findChild<QButtonGroup*>("buttongroup_time")->buttons().size(), 2);
    QVERIFY(!QSettings().contains("date_format")); // reading stores nothing
    QVERIFY(!QSettings().contains("time_format"));

    // Both caption labels are looked up by object name. QFontInfo reports the font as resolved, so
    // the 11-pixel bold style is checked as it is rendered.
    for (const char* name : {"label", "label_2"}) {
        const QFontInfo caption(chooser->findChild<QLabel*>(name)->font());
        QCOMPARE(caption.pixelSize(), 11);
        QVERIFY(caption.bold());
    }
}

void tst_datetime_format::click_stores_and_sends_format_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("stored_date");
    QTest::addColumn<QString>("stored_time");

    // Each row clicks one button from the default state, so the untouched half keeps its default:
    // the date rows expect "HH:mm:ss", and the time row expects "dd.MM.yyyy".
    QTest::newRow("DD/MM/YYYY") << "rb_ddmmyyyy_slash" << "dd/MM/yyyy" << "HH:mm:ss";
    QTest::newRow("DD-MM-YYYY") << "rb_ddmmyyyy_dash" << "dd-MM-yyyy" << "HH:mm:ss";
    QTest::newRow("YYYY/MM/DD") << "rb_yyyymmdd_slash" << "yyyy/MM/dd" << "HH:mm:ss";
    QTest::newRow("YYYY.MM.DD") << "rb_yyyymmdd_dot" << "yyyy.MM.dd" << "HH:mm:ss";
    QTest::newRow("YYYY-MM-DD") << "rb_yyyymmdd_dash" << "yyyy-MM-dd" << "HH:mm:ss";
    QTest::newRow("MM/DD/YYYY") << "rb_mmddyyyy_slash" << "MM/dd/yyyy" << "HH:mm:ss";
    QTest::newRow("hh:mm") << "rb_hhmm" << "dd.MM.yyyy" << "HH:mm";
}

void tst_datetime_format::click_stores_and_sends_format()
{
    QFETCH(QString, name);
    QFETCH(QString, stored_date);
    QFETCH(QString, stored_time);
    make_chooser();

    // The spy is attached after construction, so only emissions caused by the click below are
    // counted, and exactly one is expected per click.
    QSignalSpy spy(chooser, &datetime_format::format_changed);
    QTest::mouseClick(button(name), Qt::LeftButton);
    // For example, the "hh:mm" row clicks rb_hhmm and expects "dd.MM.yyyy - HH:mm".
    const QString expected = stored_date + " - " + stored_time;
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.first().first().toString(), expected);
    QCOMPARE(chooser->get_datetime_format(), expected);
    QVERIFY(button(name)->isChecked());
    // Both halves are written, also the one that did not change.
    QSettings settings;
    QCOMPARE(settings.value("date_format").toString(), stored_date);
    QCOMPARE(settings.value("time_format").toString(), stored_time);

    // The next chooser (the next start of the program) shows the same choice.
    delete chooser;
    // The second chooser gets its state only from the settings the first one wrote, so this checks
    // that the choice round-trips through storage.
    make_chooser();
    QVERIFY(button(name)->isChecked());
    QCOMPARE(chooser->get_datetime_format(), expected);
}

void tst_datetime_format::click_on_checked_button_sends_again()
{
    make_chooser();
    QSignalSpy spy(chooser, &datetime_format::format_changed);
    // Both clicks land on the button that is already checked by default. Each one is still
    // expected to emit and write, so a click counts even when the checked state does not change.
    QTest::mouseClick(button("rb_hhmmss"), Qt::LeftButton);
    QTest::mouseClick(button("rb_hhmmss"), Qt::LeftButton);
    QCOMPARE(spy.size(), 2);
    QCOMPARE(spy.last().first().toString(), QStringLiteral("dd.MM.yyyy - HH:mm:ss"));
    // The unchanged time half is written as well.
    QCOMPARE(QSettings().value("time_format").toString(), QStringLiteral("HH:mm:ss"));
}

void tst_datetime_format::stored_choice_is_restored_data()
{
    QTest::addColumn<QVariant>("stored_date"); // an invalid variant: nothing stored
    QTest::addColumn<QVariant>("stored_time");
    QTest::addColumn<QString>("checked_date");
    QTest::addColumn<QString>("checked_time");
    QTest::addColumn<QString>("format");

    // Each row stores one or both keys, then checks which buttons the new chooser checks and what
    // text it builds.
    QTest::newRow("year first with minutes")
        << QVariant("yyyy-MM-dd") << QVariant("HH:mm") << "rb_yyyymmdd_dash" << "rb_hhmm"
        << "yyyy-MM-dd - HH:mm";
    QTest::newRow("month first") << QVariant("MM/dd/yyyy") << QVariant("HH:mm:ss") << "rb_mmddyyyy_slash"
                                 << "rb_hhmmss" << "MM/dd/yyyy - HH:mm:ss";
    // When only the date is stored, the time falls back to the default button and its seconds
    // format.
    QTest::newRow("only the date stored") << QVariant("dd/MM/yyyy") << QVariant() << "rb_ddmmyyyy_slash"
                                          << "rb_hhmmss" << "dd/MM/yyyy - HH:mm:ss";
    QTest::newRow("only the time stored")
        << QVariant() << QVariant("HH:mm") << "rb_ddmmyyyy_dot" << "rb_hhmm" << "dd.MM.yyyy - HH:mm";
    // Stored texts that match no button are used unchanged in the combined format, while both
    // groups still show their default buttons as checked.
    QTest::newRow("unknown texts go through unchanged")
        << QVariant("d. MMMM yyyy") << QVariant("h:mm ap") << "rb_ddmmyyyy_dot" << "rb_hhmmss"
        << "d. MMMM yyyy - h:mm ap";
}

void tst_datetime_format::stored_choice_is_restored()
{
    QFETCH(QVariant, stored_date);
    QFETCH(QVariant, stored_time);
    QFETCH(QString, checked_date);
    QFETCH(QString, checked_time);
    QFETCH(QString, format);
    {
        // The scope ends before make_chooser, so this QSettings object is destroyed, writing its
        // changes, before the chooser reads the store.
        QSettings settings;
        // For an invalid variant nothing is written, so the key is absent instead of holding an
        // empty value.
        if (stored_date.isValid())
            settings.setValue("date_format", stored_date);
        if (stored_time.isValid())
            settings.setValue("time_format", stored_time);
    }
    make_chooser();
    QCOMPARE(chooser->get_datetime_format(), format);
    QCOMPARE(checked_in("buttongroup_date"), checked_date);
    QCOMPARE(checked_in("buttongroup_time"), checked_time);
}

void tst_datetime_format::unknown_stored_format_survives_a_click_on_the_other_group()
{
    // The stored date text matches no button, so the default date button is checked although this
    // text stays in effect.
    QSettings().setValue("date_format", "d. MMMM yyyy");
    make_chooser();
    QSignalSpy spy(chooser, &datetime_format::format_changed);
    // A time click must keep the unknown date text instead of replacing it with the text of the
    // checked default date button, which would give "dd.MM.yyyy - HH:mm".
    QTest::mouseClick(button("rb_hhmm"), Qt::LeftButton);
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.first().first().toString(), QStringLiteral("d. MMMM yyyy - HH:mm"));
    QCOMPARE(QSettings().value("date_format").toString(), QStringLiteral("d. MMMM yyyy"));

    // A click on a date button replaces it.
    QTest::mouseClick(button("rb_yyyymmdd_dot"), Qt::LeftButton);
    // The date half now comes from the clicked button, and the time half keeps the "HH:mm" from
    // the first click.
    QCOMPARE(spy.last().first().toString(), QStringLiteral("yyyy.MM.dd - HH:mm"));
    QCOMPARE(QSettings().value("date_format").toString(), QStringLiteral("yyyy.MM.dd"));
}

QTEST_MAIN(tst_datetime_format)
#include "tst_datetime_format.moc"
