/*
 * Tests the help page, which help_page_text builds as HTML for a language and show_help_page
 * writes to a per-language file under the cache location and then opens through QDesktopServices.
 * A url_recorder registered as the "file" URL handler stands in for the browser, so each request
 * to open the page is recorded instead of launching anything. init clears the settings and the
 * recorded list, so each test sets its own "lang" and sees only its own openings. TMPDIR points at
 * a separate temporary folder, which lets a test show that the page is not written to the temp
 * path.
 */
#include "app/help_page.h"

#include "support/modal_answerer.h"

#include <QDesktopServices>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// Stands in for the browser: records the addresses it is asked to open.
class url_recorder : public QObject
{
    Q_OBJECT
public:
    // Every URL passed to open, in call order; tests compare it with the whole expected list.
    QList<QUrl> opened;
public slots:
    // Called by name through setUrlHandler("file", &browser, "open"), so it has to stay a slot
    // taking a QUrl.
    void open(const QUrl& url) { opened << url; }
};

class tst_help_page : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void page_holds_its_elements_data();
    void page_holds_its_elements();
    void missing_language_gives_empty_page();
    void writes_page_of_current_language_and_opens_it();
    void refuses_link_planted_at_the_path();
    void without_a_browser_tells_where_the_page_is();
    void unknown_language_gives_the_english_page();

private:
    // Registered as the file handler for the whole run and unregistered in cleanupTestCase.
    url_recorder browser;
    // The test's home lies in the system's temporary folder; a temporary
    // folder apart from it shows that the page is not written there.
    QTemporaryDir temporary;
};

void tst_help_page::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // QSettings() with no arguments and the cache location both depend on these names, so they are
    // set before anything reads settings or paths.
    QCoreApplication::setOrganizationName("Orvane");
    QCoreApplication::setApplicationName("Datewell-help-test");
    QDesktopServices::setUrlHandler("file", &browser, "open");
    QVERIFY(temporary.isValid());
    // QDir::tempPath reads TMPDIR on Unix, so from here it names the separate folder checked in
    // without_a_browser_tells_where_the_page_is.
    qputenv("TMPDIR", QFile::encodeName(temporary.path()));
}

void tst_help_page::cleanupTestCase()
{
    QDesktopServices::unsetUrlHandler("file");
    // Deletes the pages that the tests wrote in either language.
    for (const QString lang : {"en", "de"})
        QFile::remove(help_file_path(lang));
}

void tst_help_page::init()
{
    browser.opened.clear();
    // Drops any stored "lang", so a test that stores none gets the default language.
    QSettings().clear();
}

void tst_help_page::page_holds_its_elements_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QStringList>("texts");
    // The English row also checks the page's colours, font and doctype; the German row spells the
    // umlaut as an HTML entity.
    QTest::newRow("en") << "en"
                        << QStringList{"<title>Help - Datewell</title>", ">Help</h1>", "Keyboard Shortcuts",
                                       "Ctrl + Q or Alt + F4", "Quit the application", "Ctrl + O", "Load images",
                                       "#222222", "verdana", "#b8c4bf", "#728a84", "XHTML 1.0 Transitional"};
    QTest::newRow("de") << "de"
                        << QStringList{"<title>Hilfe - Datewell</title>", ">Hilfe</h1>", "Tastenk&uuml;rzel",
                                       "Strg + Q oder Alt + F4", "Programm beenden", "Strg + O", "Bilder laden"};
}

void tst_help_page::page_holds_its_elements()
{
    QFETCH(QString, lang);
    QFETCH(QStringList, texts);
    const QString page = help_page_text(lang);
    for (const QString& text : texts)
        QVERIFY2(page.contains(text), qPrintable(text));
    // No language's page may mention "Cmd".
    QVERIFY(!page.contains("Cmd"));
}

void tst_help_page::missing_language_gives_empty_page()
{
    // A language without a page gives empty text; the fall-back to English happens only in
    // show_help_page.
    QVERIFY(help_page_text("xx").isEmpty());
}

void tst_help_page::writes_page_of_current_language_and_opens_it()
{
    QSettings().setValue("lang", "de");
    const QString path = help_file_path("de");
    QVERIFY(path.endsWith("/datewell_help_de.html"));
    // Deleted first, so the first call has to create the file.
    QFile::remove(path);

    // The second call writes over the existing file and opens it again, so the recorder ends up
    // holding the same URL twice.
    for (int click = 0; click < 2; ++click) {
        show_help_page(nullptr);
        QFile written(path);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(written.readAll()), help_page_text("de"));
    }
    QCOMPARE(browser.opened, (QList<QUrl>{QUrl::fromLocalFile(path), QUrl::fromLocalFile(path)}));
}

void tst_help_page::refuses_link_planted_at_the_path()
{
    QTemporaryDir elsewhere;
    const QString victim = elsewhere.filePath("victim.txt");
    {
        QFile file(victim);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("keep me");
    }
    const QString path = help_file_path("en");
    QFile::remove(path);
    QDir().mkpath(QFileInfo(path).absolutePath());
    // A symbolic link at the page's path, pointing at a file elsewhere that must not be written
    // through.
    QVERIFY(QFile::link(victim, path));

    QString warning;
    test_support::on_next_modal([&](QWidget* box) {
        warning = static_cast<QMessageBox*>(box)->text();
        static_cast<QDialog*>(box)->reject();
    });
    show_help_page(nullptr);
    // Removed before the checks, so a failed check does not leave the link for later tests.
    QFile::remove(path);

    QVERIFY2(warning.contains(path), qPrintable(warning));
    QVERIFY(browser.opened.isEmpty());
    QFile file(victim);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The linked file keeps its content, the warning names the path, and nothing is opened.
    QCOMPARE(file.readAll(), QByteArray("keep me"));
}

void tst_help_page::without_a_browser_tells_where_the_page_is()
{
    const QString path = help_file_path("en");
    QVERIFY(path.startsWith(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + '/'));
    QVERIFY(!path.startsWith(QDir::tempPath() + '/'));

    // Restored right after the call, so later tests still record their openings.
    QDesktopServices::unsetUrlHandler("file"); // this platform has no browser to open it
    QString title, text;
    test_support::on_next_modal([&](QWidget* box) {
        title = box->windowTitle();
        text = static_cast<QMessageBox*>(box)->text();
        static_cast<QDialog*>(box)->accept();
    });
    show_help_page(nullptr);
    QDesktopServices::setUrlHandler("file", &browser, "open");

    QCOMPARE(title, QStringLiteral("Help"));
    QVERIFY2(text.contains(path), qPrintable(text));
    QVERIFY(QFile::exists(path));
}

void tst_help_page::unknown_language_gives_the_english_page()
{
    QSettings().setValue("lang", "fr");
    show_help_page(nullptr);
    // "fr" has no page: the English file is written and opened.
    QCOMPARE(browser.opened, QList<QUrl>{QUrl::fromLocalFile(help_file_path("en"))});
    QFile written(help_file_path("en"));
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(written.readAll()), help_page_text("en"));
}

QTEST_MAIN(tst_help_page)
#include "tst_help_page.moc"
