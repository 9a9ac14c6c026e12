// A complete new version that a Datewell ended during its copy left beside a
// photo is told to the user, naming both files, wherever the photo comes up
// next: in the load's list of files left out and in the fix's list of files
// not fixed; Datewell's own files are never loaded as photos. Real files, the
// real ExifTool.
#include "app/mainwindow.h"
#include "photo_write/in_place_write.h"
#include "support/main_window_driver.h"
#include "support/modal_answerer.h"
#include "support/test_files.h"
#include "support/window_test_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QtTest>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

class tst_new_version_left_beside : public QObject, private window_test_fixture
{
    Q_OBJECT
private slots:
    void init() { set_up(); }
    void cleanup() { tear_down(); }

    void kept_new_version_is_named_data();
    void kept_new_version_is_named();
    void own_files_are_not_loaded_data();
    void own_files_are_not_loaded();
    void unfinished_new_version_left_by_an_ended_datewell_is_removed_and_told();
};

void tst_new_version_left_beside::kept_new_version_is_named_data()
{
    QTest::addColumn<QString>("found_at");
    QTest::addColumn<QString>("heading");
    QTest::newRow("load") << "load" << "The following file was left out:\n";
    QTest::newRow("fix") << "fix" << "The following file could not be fixed:\n";
}

void tst_new_version_left_beside::kept_new_version_is_named()
{
    QFETCH(QString, found_at);
    QFETCH(QString, heading);
    const QString cut_off = path_of("cut_off.jpg"), fine = path_of("fine.jpg");
    for (const QString& path : {cut_off, fine})
        QVERIFY(test_files::make_media(path, "jpg")
                && test_files::set_tags(path, {"-ExifIFD:DateTimeOriginal=2019:07:05 14:03:59"}));
    const QString kept = orv::in_place_write::complete_name(cut_off);
    QByteArray kept_bytes;
    const auto leave_new_version = [&] {
        const bool left = QFile::copy(cut_off, kept)
                          && test_files::set_tags(kept, {"-ExifIFD:DateTimeOriginal=2019:07:05 15:03:59",
                                                         "-Comment=new"});
        kept_bytes = test_files::bytes(kept);
        return left;
    };
    if (found_at == "load")
        QVERIFY(leave_new_version());
    const QByteArray cut_off_bytes = test_files::bytes(cut_off);

    answerer->queue(QMessageBox::Ok);
    driver->load({cut_off, fine});
    if (found_at == "fix") {
        QVERIFY(answerer->seen.isEmpty());
        QVERIFY(leave_new_version());
        driver->type_offset("hour", "1");
        answerer->queue(QMessageBox::Yes); // keep the change in the other file
        driver->click("button_fix_time");
    }
    QCOMPARE(answerer->seen.size(), 1);
    const QString text = answerer->seen[0].text;
    QVERIFY2(text.startsWith(heading + cut_off + "\n    "), qPrintable(text));
    QVERIFY2(text.contains(QString("Datewell was ended while it put a new version in place of \"%1\"").arg(cut_off)),
             qPrintable(text));
    QVERIFY2(text.contains(QString("Its complete new version is \"%1\"").arg(kept)), qPrintable(text));
    QCOMPARE(test_files::bytes(cut_off), cut_off_bytes);
    QCOMPARE(test_files::bytes(kept), kept_bytes);
}

void tst_new_version_left_beside::own_files_are_not_loaded_data()
{
    QTest::addColumn<QString>("road");
    QTest::newRow("folder dropped") << "drop";
    QTest::newRow("folder opened") << "open";
    QTest::newRow("files picked by hand") << "dialog";
}

// A complete new version kept beside a photo, an unfinished one of an older
// Datewell and a work folder's contents are JPEG files too: were they
// loaded, the next fix would shift them as well.
void tst_new_version_left_beside::own_files_are_not_loaded()
{
    QFETCH(QString, road);
    const QString photo = path_of("photo.jpg");
    const QString kept = path_of("gone.jpg.datewell-new"); // its photo was moved away since
    const QString part = path_of("other.jpg.datewell-part-0123456789abcdef");
    const QString work_folder = path_of(".datewell-fedcba9876543210");
    const QString in_work_folder = work_folder + "/photo.jpg";
    QVERIFY(QDir().mkdir(work_folder));
    for (const QString& path : {photo, kept, part, in_work_folder})
        QVERIFY(test_files::make_media(path, "jpg")
                && test_files::set_tags(path, {"-ExifIFD:DateTimeOriginal=2019:07:05 14:03:59"}));
    // Held as by a Datewell that writes there now, so that the load leaves
    // the work folder where it is.
    const int held = ::open(QFile::encodeName(work_folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    QVERIFY(held >= 0 && ::flock(held, LOCK_EX) == 0);
    const auto release = qScopeGuard([held] { ::close(held); });

    // The load names the older Datewell's unfinished new version at its end;
    // one named by hand is also told why it was not loaded.
    answerer->queue(QMessageBox::Ok);
    if (road == "drop") {
        driver->drop({QUrl::fromLocalFile(folder())});
    } else if (road == "open") {
        driver->open_request(folder());
    } else {
        answerer->queue(QMessageBox::Ok);
        driver->load({kept, part, in_work_folder, photo});
    }

    QCOMPARE(driver->paths(), QStringList{photo});
    QVERIFY(QFileInfo::exists(in_work_folder));
    QStringList texts;
    for (const auto& box : answerer->seen)
        texts << box.text;
    const QString all = texts.join(QLatin1Char('\n'));
    QCOMPARE(texts.size(), road == "dialog" ? 2 : 1);
    QVERIFY2(all.contains(QString("\"%1\" is an unfinished new version of a file").arg(part)), qPrintable(all));
    const QString not_loaded("\"%1\" is a file Datewell made while writing a photo, not a photo of its own; it was "
                             "not loaded.");
    for (const QString& own : {kept, part, in_work_folder})
        QVERIFY2(all.contains(not_loaded.arg(own)) == (road == "dialog"), qPrintable(all));
}

void tst_new_version_left_beside::unfinished_new_version_left_by_an_ended_datewell_is_removed_and_told()
{
    // What ExifTool had written of a new version when a Datewell was ended:
    // its private folder, whose lock no one holds any more.
    const QString photo = path_of("photo.jpg");
    QVERIFY(test_files::make_media(photo, "jpg")
            && test_files::set_tags(photo, {"-ExifIFD:DateTimeOriginal=2019:07:05 14:03:59"}));
    const QString left = path_of(".datewell-0123456789abcdef");
    QVERIFY(QDir().mkdir(left) && QFile::copy(photo, left + "/photo.jpg"));
    const QByteArray photo_bytes = test_files::bytes(photo);

    answerer->queue(QMessageBox::Ok);
    driver->load({photo});
    QCOMPARE(answerer->seen.size(), 1);
    const QString text = answerer->seen[0].text;
    QVERIFY2(text.startsWith("Beside the following file, Datewell found files of its own that a Datewell that was "
                             "ended had left:\n"
                             + photo + "\n    "),
             qPrintable(text));
    QVERIFY2(text.contains(QString("Datewell removed \"%1\"").arg(left)), qPrintable(text));
    QVERIFY(!QFileInfo::exists(left));
    QCOMPARE(test_files::bytes(photo), photo_bytes);
}

int main(int argc, char* argv[])
{
    return run_window_test<tst_new_version_left_beside>(argc, argv);
}

#include "tst_new_version_left_beside.moc"
