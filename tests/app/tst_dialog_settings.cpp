/*
 * Checks the settings dialog's language combo box against the "lang" key in QSettings. The tests
 * cover what the box shows for stored and unknown values, that creating and destroying the dialog
 * writes nothing, and that every index change writes the chosen code at once. initTestCase enables
 * test mode and sets the application name that the default QSettings uses, and init clears that
 * store before each test.
 */
#include "app/dialog_settings.h"

#include <QComboBox>
#include <QSettings>
#include <QStandardPaths>
#include <QtTest>

class tst_dialog_settings : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void shows_stored_or_default_language_data();
    void shows_stored_or_default_language();
    void untouched_dialog_writes_nothing();
    void each_change_writes_lang();
};

namespace {

QComboBox* language_box(dialog_settings& dialog)
{
    // Takes the first QComboBox among the dialog's descendants. The tests treat it as the language
    // box, and Q_ASSERT checks for it only in debug builds.
    auto* box = dialog.findChild<QComboBox*>();
    Q_ASSERT(box);
    return box;
}

} // namespace

void tst_dialog_settings::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName("Orvane");
    QCoreApplication::setApplicationName("Datewell-settings-test");
}

void tst_dialog_settings::init()
{
    // Without this, a "lang" value stored by an earlier test would change what the next dialog
    // shows.
    QSettings().clear();
}

void tst_dialog_settings::shows_stored_or_default_language_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("german") << QVariant("de") << "Deutsch";
    QTest::newRow("english") << QVariant("en") << "English";
    // A value other than exactly "de" or "en" falls back to English. The "DE" row shows that the
    // comparison is case-sensitive.
    QTest::newRow("unknown suffix") << QVariant("fr") << "English";
    QTest::newRow("case differs") << QVariant("DE") << "English";
}

void tst_dialog_settings::shows_stored_or_default_language()
{
    QFETCH(QVariant, stored);
    QFETCH(QString, shown);
    QSettings().setValue("lang", stored);
    dialog_settings dialog;
    QCOMPARE(language_box(dialog)->currentText(), shown);
    // The box offers exactly two languages.
    QCOMPARE(language_box(dialog)->count(), 2);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Settings"));
}

void tst_dialog_settings::untouched_dialog_writes_nothing()
{
    {
        dialog_settings dialog;
        // The current item's data is the code "en". The check after the scope shows that this
        // default stays in memory and is not written when the dialog is destroyed.
        QCOMPARE(language_box(dialog)->currentData().toString(), QStringLiteral("en"));
    }
    QVERIFY(!QSettings().contains("lang"));
}

void tst_dialog_settings::each_change_writes_lang()
{
    dialog_settings dialog;
    QComboBox* box = language_box(dialog);
    // findData matches the item data, which is the language code, not the shown name. Each
    // setCurrentIndex is expected to write the code immediately, with no confirming button.
    box->setCurrentIndex(box->findData("de"));
    QCOMPARE(QSettings().value("lang").toString(), QStringLiteral("de"));
    box->setCurrentIndex(box->findData("en"));
    QCOMPARE(QSettings().value("lang").toString(), QStringLiteral("en"));
}

QTEST_MAIN(tst_dialog_settings)
#include "tst_dialog_settings.moc"
