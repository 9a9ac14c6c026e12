// Datewell on a machine without ExifTool: the user is told once what is
// missing and how to get it, and no row shows a recording time that ExifTool
// did not read. The search path of this test holds no exiftool (and no perl).
#include "app/mainwindow.h"
#include "support/main_window_driver.h"
#include "support/main_window_test_main.h"
#include "support/modal_answerer.h"
#include "support/test_files.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

class tst_exiftool_missing : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void told_once_and_no_time_shown();

private:
    QTemporaryDir dir;
};

void tst_exiftool_missing::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(dir.isValid());
    QVERIFY(QStandardPaths::findExecutable(QStringLiteral("exiftool")).isEmpty());
}

void tst_exiftool_missing::told_once_and_no_time_shown()
{
    QStringList files;
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) {
        files << dir.filePath(QLatin1String(name));
        QVERIFY(test_files::write_jpeg(files.last()));
    }

    modal_answerer answerer;
    answerer.queue(QMessageBox::Ok);
    main_window_driver driver;
    driver.load(files.mid(0, 2));

    QCOMPARE(answerer.seen.size(), 1);
    QCOMPARE(answerer.seen[0].title, QStringLiteral("ExifTool is missing"));
    QVERIFY2(answerer.seen[0].text.contains(QLatin1String("libimage-exiftool-perl")), qPrintable(answerer.seen[0].text));
    QCOMPARE(driver.paths().size(), 2);
    for (const auto& row : driver.rows()) {
        QVERIFY2(!row.recording_time.isValid(), qPrintable(row.path));
        QVERIFY(!row.new_time.isValid());
    }

    // Once per run: the next load says nothing more.
    driver.load(files.mid(2));
    QCOMPARE(driver.paths().size(), 3);
    QCOMPARE(answerer.seen.size(), 1);

    // Nothing to write, and every file named as left alone, with the reason.
    driver.type_offset("hour", "1");
    answerer.queue(QMessageBox::Yes);
    driver.click("button_fix_time");
    QCOMPARE(answerer.seen.size(), 2);
    const QString report = answerer.seen[1].text;
    QVERIFY2(report.startsWith(QLatin1String("The following 3 files could not be fixed:")), qPrintable(report));
    QCOMPARE(report.count(QLatin1String("ExifTool read nothing from the file")), 3);
    QCOMPARE(answerer.unexpected, 0);
    QVERIFY(!driver.button("button_undo")->isEnabled());
}

int main(int argc, char* argv[])
{
    // A search path without ExifTool, set before the bridge first looks for it.
    const QByteArray empty_folder = QDir::tempPath().toUtf8() + "/datewell-no-exiftool-path";
    QDir().mkpath(QString::fromUtf8(empty_folder));
    qputenv("PATH", empty_folder);
    return run_main_window_test<tst_exiftool_missing>(argc, argv, "Datewell-exiftool-missing-test");
}

#include "tst_exiftool_missing.moc"
