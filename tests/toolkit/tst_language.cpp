/*
 * Tests choosing the application language and opening the help page. It covers the suffix taken
 * from the stored "lang" setting or from the system locale, which is checked in a helper process
 * whose environment carries the locale. It covers the mapping from a locale to a suffix and the
 * restart question asked when the language setting changes. It also covers open_help, which copies
 * a per-language page into the temp directory, opens the copy and must refuse a symlink or a file
 * owned by another user. initTestCase points TMPDIR at a private directory and sends file URLs to
 * open_url. init clears the setting, the pages and the temp files before every test.
 */
#include "orv/language.h"

#include "support/child_process.h"
#include "support/modal_answerer.h"

#include <QDesktopServices>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

class tst_language : public QObject
{
    Q_OBJECT
public slots:
    // Stands in for the browser.
    void open_url(const QUrl& url) { opened << url; }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void suffix_data();
    void suffix();
    void suffix_for_locale_data();
    void suffix_for_locale();

    void restart_question_not_shown_when_language_unchanged();
    void restart_question_data();
    void restart_question();

    void help_page_data();
    void help_page();
    void help_page_missing_opens_nothing();
    void help_never_writes_through_a_link();
    void help_never_writes_into_a_file_of_another_user();

private:
    void write_page(const QString& suffix, const QByteArray& text);
    QString help_target(const QString& suffix) const;

    // The URLs open_help asked to open, in order. init clears the list.
    QList<QUrl> opened;
    // Source pages named page_<suffix>.html, written by write_page.
    QTemporaryDir pages;
    // Becomes TMPDIR, so the copies that open_help writes land here, at help_target paths.
    QTemporaryDir temp;
    // The caller's TMPDIR, put back by cleanupTestCase.
    QByteArray old_tmpdir;
};

void tst_language::initTestCase()
{
    // Test mode sends standard locations to test-specific directories, which keeps the "lang"
    // value written here apart from normal ones.
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("Orvane"));
    QCoreApplication::setApplicationName(QStringLiteral("Date Well"));
    QVERIFY(pages.isValid() && temp.isValid());
    old_tmpdir = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temp.path()));
    // The help tests rely on QDir::tempPath following TMPDIR, so this check stops them early if it
    // does not.
    QCOMPARE(QDir::tempPath(), temp.path());
    QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open_url");
}

void tst_language::cleanupTestCase()
{
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QSettings().remove(QStringLiteral("lang"));
    qputenv("TMPDIR", old_tmpdir);
}

void tst_language::init()
{
    opened.clear();
    QSettings().remove(QStringLiteral("lang"));
    // Both directories are reused across tests, so leftover files must go before each test.
    for (const QString& name : QDir(pages.path()).entryList(QDir::Files))
        QFile::remove(pages.filePath(name));
    // QDir::System also lists broken symlinks, so the link left behind by
    // help_never_writes_through_a_link is removed as well.
    for (const QString& name : QDir(temp.path()).entryList(QDir::Files | QDir::System | QDir::Hidden))
        QFile::remove(temp.filePath(name));
}

void tst_language::suffix_data()
{
    QTest::addColumn<QString>("system_locale");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("expected");
    // A stored value wins over the system locale and is passed on without checking ("xx"). In the
    // "-" rows the suffix comes from the locale: the region is ignored (de_AT gives de), and
    // French, Korean and C fall back to en.
    QTest::newRow("stored French on an English system") << "en_US.UTF-8" << "fr" << "fr";
    QTest::newRow("stored value passed on unchecked") << "de_DE.UTF-8" << "xx" << "xx";
    QTest::newRow("nothing stored, German system") << "de_DE.UTF-8" << "-" << "de";
    QTest::newRow("nothing stored, Austrian German") << "de_AT.UTF-8" << "-" << "de";
    QTest::newRow("nothing stored, English system") << "en_GB.UTF-8" << "-" << "en";
    QTest::newRow("nothing stored, French is not supported") << "fr_FR.UTF-8" << "-" << "en";
    QTest::newRow("nothing stored, Korean is not supported") << "ko_KR.UTF-8" << "-" << "en";
    QTest::newRow("nothing stored, C locale") << "C" << "-" << "en";
}

void tst_language::suffix()
{
    QFETCH(QString, system_locale);
    QFETCH(QString, stored);
    QFETCH(QString, expected);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Every locale variable is set and LANGUAGE is removed, so only the row's locale can decide
    // the result. It reaches the helper through the child's environment, since this process has
    // already started with its own.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LC_NUMERIC", "LANG"})
        environment.insert(QLatin1String(name), system_locale);
    environment.remove(QStringLiteral("LANGUAGE"));
    const auto result =
        test_support::run_program(test_support::helper_path("helper_language"), {stored}, environment);
    QCOMPARE(result.exit_code, 0);
    // The helper must print exactly one line, the suffix.
    QCOMPARE(result.stdout_lines(), QStringList{expected});
}

void tst_language::suffix_for_locale_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("expected");
    // Only the language counts, so Swiss German gives de. Known languages without support still
    // get a suffix (fr here, where suffix() fell back to en), Korean yields kr, and Spanish yields
    // an empty string.
    QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates) << "en";
    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Switzerland) << "de";
    QTest::newRow("French, not supported but known") << QLocale(QLocale::French) << "fr";
    QTest::newRow("Korean is kr") << QLocale(QLocale::Korean) << "kr";
    QTest::newRow("Spanish has none") << QLocale(QLocale::Spanish) << "";
}

void tst_language::suffix_for_locale()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, expected);
    QCOMPARE(orv::get_lang_value_for_locale(locale), expected);
}

void tst_language::restart_question_not_shown_when_language_unchanged()
{
    // The stored value equals the one passed below, so the function must return false without
    // opening a box.
    QSettings().setValue(QStringLiteral("lang"), QStringLiteral("de"));
    // A box nobody answers would block here.
    QCOMPARE(orv::ask_for_application_restart_if_language_changed(nullptr, QStringLiteral("de")), false);
}

void tst_language::restart_question_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("expected");
    // Answers are stored as ints. Cancel and Close stand for pressing Escape and closing the
    // window, which the callback simulates, and only Yes must return true.
    QTest::newRow("continue working") << int(QMessageBox::No) << false;
    QTest::newRow("escape key") << int(QMessageBox::Cancel) << false;
    QTest::newRow("title-bar close") << int(QMessageBox::Close) << false;
    // Last: the quit it asks for is still pending when the next row starts.
    QTest::newRow("quit now") << int(QMessageBox::Yes) << true;
}

void tst_language::restart_question()
{
    QFETCH(int, answer);
    QFETCH(bool, expected);
    // The stored "de" differs from the "en" passed below, so the question is always asked.
    QSettings().setValue(QStringLiteral("lang"), QStringLiteral("de"));

    QString title, text, yes_text, no_text;
    bool no_is_default = false;
    test_support::on_next_modal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box)
            return;
        title = box->windowTitle();
        text = box->text();
        yes_text = box->button(QMessageBox::Yes)->text();
        no_text = box->button(QMessageBox::No)->text();
        // No being the default means pressing Enter keeps the user working rather than quitting.
        no_is_default = box->defaultButton() == box->button(QMessageBox::No);
        if (answer == QMessageBox::Cancel)
            QTest::keyClick(box, Qt::Key_Escape);
        else if (answer == QMessageBox::Close)
            box->close();
        else
            box->button(QMessageBox::StandardButton(answer))->click();
    });
    QCOMPARE(orv::ask_for_application_restart_if_language_changed(nullptr, QStringLiteral("en")), expected);
    QCOMPARE(title, QStringLiteral("Application language changed"));
    QCOMPARE(text, QStringLiteral("The application language has been changed.\n"
                                  "The application needs to be restarted to use the new language."));
    QCOMPARE(yes_text, QStringLiteral("Quit now"));
    QCOMPARE(no_text, QStringLiteral("Continue working"));
    QVERIFY(no_is_default);
}

void tst_language::write_page(const QString& suffix, const QByteArray& text)
{
    QFile page(pages.filePath(QStringLiteral("page_%1.html").arg(suffix)));
    QVERIFY(page.open(QIODevice::WriteOnly));
    page.write(text);
}

QString tst_language::help_target(const QString& suffix) const
{
    // For suffix "de" this is the datewell_help_de.html copy inside temp, the only URL that may
    // end up in opened.
    return temp.filePath(QStringLiteral("datewell_help_%1.html").arg(suffix));
}

void tst_language::help_page_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("shown");
    // When the stored language has a page, that page is shown. When it has none, as for "fr", the
    // English page is copied instead.
    QTest::newRow("page of the stored language") << "de" << QStringList{"de", "en"} << "de";
    QTest::newRow("English stands in for a missing page") << "fr" << QStringList{"en"} << "en";
}

void tst_language::help_page()
{
    QFETCH(QString, stored);
    QFETCH(QStringList, existing);
    QFETCH(QString, shown);
    QSettings().setValue(QStringLiteral("lang"), stored);
    for (const QString& suffix : existing)
        write_page(suffix, "<p>" + suffix.toUtf8() + ": Ctrl+S, Strg+S, CtXrl, StXrg, \xc3\xa4</p>");
    // A stale, longer page from an earlier run is replaced.
    {
        QFile stale(help_target(shown));
        QVERIFY(stale.open(QIODevice::WriteOnly));
        // These 4096 bytes are longer than any page, so the full-content comparison below also
        // proves the old file was truncated.
        stale.write(QByteArray(4096, 'x'));
    }

    // open_help fills %1 in the template with the language suffix.
    orv::open_help(pages.filePath(QStringLiteral("page_%1.html")));

    // Exactly one URL, and it is the temp copy, not the source page.
    QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(help_target(shown))});
    QFile written(help_target(shown));
    QVERIFY(written.open(QIODevice::ReadOnly));
    // Linux keyboards label the key Ctrl (Strg in German); escaped names become Ctrl.
    QCOMPARE(QString::fromUtf8(written.readAll()),
             QStringLiteral("<p>%1: Ctrl+S, Strg+S, Ctrl, Ctrl, \u00e4</p>").arg(shown));
}

void tst_language::help_page_missing_opens_nothing()
{
    QSettings().setValue(QStringLiteral("lang"), QStringLiteral("de"));
    const QString page_template = pages.filePath(QStringLiteral("page_%1.html"));
    // No page exists. The warning names "en", so open_help tried the English page after the stored
    // "de" before giving up. ignoreMessage makes the test fail if that warning is missing.
    QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral(
                                           "Could not open help file for language \"en\" with template \"%1\" "
                                           "resulting in \"%2\"")
                                                      .arg(page_template, pages.filePath("page_en.html"))));
    orv::open_help(page_template);
    QVERIFY(opened.isEmpty());
}

void tst_language::help_never_writes_through_a_link()
{
    QSettings().setValue(QStringLiteral("lang"), QStringLiteral("en"));
    write_page(QStringLiteral("en"), "help text");
    const QString victim = pages.filePath(QStringLiteral("victim.txt"));
    {
        QFile file(victim);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("precious");
    }
    // The help target is a symlink to victim before open_help runs.
    QVERIFY(QFile::link(victim, help_target(QStringLiteral("en"))));

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Could not write the help page")));
    orv::open_help(pages.filePath(QStringLiteral("page_%1.html")));

    // open_help must warn and open nothing, and victim must keep its content.
    QVERIFY(opened.isEmpty());
    QFile file(victim);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("precious"));
}

void tst_language::help_never_writes_into_a_file_of_another_user()
{
    QSettings().setValue(QStringLiteral("lang"), QStringLiteral("en"));
    write_page(QStringLiteral("en"), "help text");
    const QString target = help_target(QStringLiteral("en"));
    {
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("theirs");
    }
    const uid_t nobody = 65534;
    // Changing a file's owner needs root. Otherwise the test is skipped rather than failed.
    if (::chown(QFile::encodeName(target).constData(), nobody, nobody) != 0)
        QSKIP("Giving a file to another user needs root");

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Could not write the help page")));
    orv::open_help(pages.filePath(QStringLiteral("page_%1.html")));

    // The file owned by another user must keep its content, and nothing is opened.
    QVERIFY(opened.isEmpty());
    QFile file(target);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("theirs"));
}

QTEST_MAIN(tst_language)
#include "tst_language.moc"
