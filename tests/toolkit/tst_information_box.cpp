/*
 * Tests the application information box in three ways. It checks that the built-in revision list
 * names the expected components in a fixed line format and, when git is on the path, that each
 * revision is a real commit. It checks that the information text keeps its line layout for
 * different application names and extra key/value lines. It checks that the application-wide
 * shortcut opens the box with the main window as parent even while another window is active.
 * initTestCase fixes the name and version those checks compare against.
 */
#include "orv/git_version.h"
#include "orv/information_box.h"

#include "support/child_process.h"
#include "support/modal_answerer.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QRegularExpression>
#include <QShortcut>
#include <QStandardPaths>
#include <QSysInfo>
#include <QtTest>

using extra_lines = QMap<QString, QString>;
// Registering the map type lets it serve as a QTest data column in text_data and be fetched with
// QFETCH in text().
Q_DECLARE_METATYPE(extra_lines)

class tst_information_box : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void versions_are_real_revisions();
    void text_data();
    void text();
    void shortcut_works_from_any_window();
};

void tst_information_box::initTestCase()
{
    // text() compares the version line literally against this value, and it restores this name
    // after each of its rows.
    QCoreApplication::setApplicationName(QStringLiteral("Datewell"));
    QCoreApplication::setApplicationVersion(QStringLiteral("2.1.2"));
}

void tst_information_box::versions_are_real_revisions()
{
    const auto versions = git_version::versions();
    QStringList components;
    // The order of iteration must match the expected list, and the formatted lines are later
    // matched against the same order by index.
    for (const auto& [component, revision] : versions)
        components << QString::fromStdString(component);
    QCOMPARE(components, (QStringList{"application", "orv_infrastructure", "orv_toolkit"}));
    QCOMPARE(git_version::version(), versions.at("application"));

    // An accepted line looks like "Component: orv_toolkit\tVersion: 1a2b3c4-dirty": at least seven
    // lowercase hex digits, then an optional dirty marker that capture 2 leaves out.
    const QRegularExpression line_re(QStringLiteral(R"(^Component: (\w+)\tVersion: ([0-9a-f]{7,})(-dirty)?$)"));
    const QStringList lines =
        QString::fromStdString(git_version::versions_formatted()).split(QLatin1Char('\n'));
    // Three component lines plus the empty piece that split leaves after the final line feed.
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines.last(), QString()); // every line ends in a line feed
    for (int i = 0; i < 3; ++i) {
        const auto match = line_re.match(lines[i]);
        QVERIFY2(match.hasMatch(), qPrintable(lines[i]));
        QCOMPARE(match.captured(1), components[i]);
        // Each revision is a commit of this repository.
        const QString git = QStandardPaths::findExecutable(QStringLiteral("git"));
        // Without git the format checks above still run for every line, and only the commit check
        // is skipped.
        if (git.isEmpty())
            continue;
        // git cat-file -e with the ^{commit} suffix exits 0 only when the revision resolves to a
        // commit object in the repository at the source directory.
        const auto result = test_support::run_program(
            git, {"-C", DATEWELL_SOURCE_DIR, "cat-file", "-e", match.captured(2) + "^{commit}"});
        QVERIFY2(result.exit_code == 0, qPrintable(lines[i]));
    }
}

void tst_information_box::text_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<extra_lines>("extra");
    QTest::addColumn<QString>("ending");
    // The ending is the text expected right after the versions block. QMap keeps keys sorted, so
    // Zoom given before Author still comes out after it, each as "key:\t\tvalue" after one blank
    // line. The last row checks that a %2 in the name is not filled in by any later arg() call.
    QTest::newRow("no extra lines") << "Datewell" << extra_lines{} << "";
    QTest::newRow("extra lines in key order")
        << "Datewell" << extra_lines{{"Zoom", "2"}, {"Author", "me"}} << "\nAuthor:\t\tme\nZoom:\t\t2\n";
    QTest::newRow("placeholder in the name stays") << "Date%2well" << extra_lines{} << "";
}

void tst_information_box::text()
{
    QFETCH(QString, name);
    QFETCH(extra_lines, extra);
    QFETCH(QString, ending);
    QCoreApplication::setApplicationName(name);
    const QString text = orv::application_information_box::information_text(extra);
    // The default name is restored at once so later rows and the shortcut test see it again.
    QCoreApplication::setApplicationName(QStringLiteral("Datewell"));

    const QStringList lines = text.split(QLatin1Char('\n'));
    QCOMPARE(lines[0], QStringLiteral("OS: ") + QSysInfo::prettyProductName());
    QCOMPARE(lines[1], QStringLiteral("ABI: ") + QSysInfo::buildAbi());
    QVERIFY2(QRegularExpression(QStringLiteral(R"(^(gcc|clang) Version: ".+"$)")).match(lines[2]).hasMatch(),
             qPrintable(lines[2]));
    QCOMPARE(lines[3], QString());
    QCOMPARE(lines[4], QStringLiteral("Application: ") + name);
    QCOMPARE(lines[5], QStringLiteral("Version: 2.1.2"));
    // The build line must show a three-letter month, a day padded with a space, a four-digit year
    // and a time in hh:mm:ss.
    QVERIFY2(QRegularExpression(QStringLiteral(R"(^Build: [A-Z][a-z]{2} [ \d]\d \d{4} \d\d:\d\d:\d\d$)"))
                 .match(lines[6])
                 .hasMatch(),
             qPrintable(lines[6]));
    QCOMPARE(lines[7], QString());
    // With an empty ending the text must stop right after the versions block.
    QVERIFY(text.endsWith(QString::fromStdString(git_version::versions_formatted()) + ending));
}

void tst_information_box::shortcut_works_from_any_window()
{
    QWidget main_window;
    orv::application_information_box::install(&main_window, {});
    // install creates the shortcut as a child of the window passed in, which is why findChild can
    // locate it.
    auto* shortcut = main_window.findChild<QShortcut*>();
    QVERIFY(shortcut);
    QCOMPARE(shortcut->key(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G));
    // The application context is what lets the key fire while other_window has focus.
    QCOMPARE(shortcut->context(), Qt::ApplicationShortcut);
    main_window.show();

    // Another window of the application is active, as the log window may be.
    QWidget other_window;
    other_window.show();
    other_window.activateWindow();
    // Waiting until other_window is active ensures the key click below really starts from a window
    // other than the one that owns the shortcut.
    QVERIFY(QTest::qWaitForWindowActive(&other_window));

    QString title, text;
    QWidget* parent = nullptr;
    // The box is modal, so keyClick would not return until it closes. The callback records what
    // the box shows and clicks Ok to close it.
    test_support::on_next_modal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box)
            return;
        title = box->windowTitle();
        text = box->text();
        parent = box->parentWidget();
        box->button(QMessageBox::Ok)->click();
    });
    QTest::keyClick(&other_window, Qt::Key_G, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(title, QStringLiteral("Application Information"));
    QCOMPARE(text, orv::application_information_box::information_text({}));
    // The box is parented to the window given to install, not to the window that had focus.
    QCOMPARE(parent, &main_window);
}

QTEST_MAIN(tst_information_box)
#include "tst_information_box.moc"
