// A complete new version that a Datewell ended during its copy left beside a
// photo is told to the user, naming both files, wherever the photo comes up
// next: in the load's list of files left out and in the fix's list of files
// not fixed; Datewell's own files are never loaded as photos. Real files, the
// real ExifTool.
#include "app/mainwindow.h"
#include "photo_write/kept_copy_name.h"
#include "photo_write/new_version_fingerprint.h"
#include "support/child_process.h"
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

#include <algorithm>

namespace {

// Leaves beside `photo` a new version of it with the tags `assignments`, as
// a Datewell ended during its copy does: under the name that bears its
// fingerprint (or, `broken`, with other bytes under that name, as a power cut
// can leave it). Its path; empty when it could not be made.
QString leave_new_version(const QString& photo, const QStringList& assignments, bool broken = false)
{
    const QString made = photo + ".made";
    if (!QFile::copy(photo, made) || !test_files::set_tags(made, assignments))
        return {};
    const QString kept = orv::kept_copy_name::of(photo, orv::new_version_fingerprint::of(test_files::bytes(made)));
    if (broken) {
        QFile file(made);
        if (!file.open(QIODevice::ReadWrite) || !file.seek(file.size() / 2) || file.write("broken") != 6)
            return {};
    }
    return QFile::rename(made, kept) ? kept : QString();
}

} // namespace

class tst_new_version_left_beside : public QObject, private window_test_fixture
{
    Q_OBJECT
private slots:
    void init() { set_up(); }
    void cleanup() { tear_down(); }

    void kept_new_version_is_named_data();
    void kept_new_version_is_named();
    void command_that_puts_the_kept_new_version_in_place_names_the_file_data();
    void command_that_puts_the_kept_new_version_in_place_names_the_file();
    void own_files_are_not_loaded_data();
    void own_files_are_not_loaded();
    void kept_new_version_is_told_with_its_photo_data();
    void kept_new_version_is_told_with_its_photo();
    void unfinished_new_version_left_by_an_ended_datewell_is_removed_and_told();
    void each_find_is_told_of_what_it_belongs_to_data();
    void each_find_is_told_of_what_it_belongs_to();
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
    QString kept;
    QByteArray kept_bytes;
    const auto leave = [&] {
        kept = leave_new_version(cut_off, {"-ExifIFD:DateTimeOriginal=2019:07:05 15:03:59", "-Comment=new"});
        kept_bytes = test_files::bytes(kept);
        return !kept.isEmpty();
    };
    if (found_at == "load")
        QVERIFY(leave());
    const QByteArray cut_off_bytes = test_files::bytes(cut_off);

    answerer->queue(QMessageBox::Ok);
    driver->load({cut_off, fine});
    if (found_at == "fix") {
        QVERIFY(answerer->seen.isEmpty());
        QVERIFY(leave());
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

void tst_new_version_left_beside::command_that_puts_the_kept_new_version_in_place_names_the_file_data()
{
    QTest::addColumn<QString>("folder_name"); // below the test's folder; empty: the folder itself
    QTest::addColumn<QString>("photo_name");
    QTest::newRow("plain name") << QString() << "photo.jpg";
    QTest::newRow("line break in the name") << QString() << "summer\nphoto.jpg";
    QTest::newRow("line break and blanks in the name") << QString() << "summer \n  photo.jpg";
    QTest::newRow("line break in the folder's name") << "day\n 2" << "photo.jpg";
}

// The command the load's list offers, pasted into a shell as the user
// copies it from the list, puts the kept new version in place of the photo.
void tst_new_version_left_beside::command_that_puts_the_kept_new_version_in_place_names_the_file()
{
    QFETCH(QString, folder_name);
    QFETCH(QString, photo_name);
    const QString photo_folder = folder_name.isEmpty() ? folder() : path_of(folder_name);
    QVERIFY(QDir().mkpath(photo_folder));
    const QString photo = photo_folder + '/' + photo_name;
    QVERIFY(test_files::make_media(photo, "jpg")
            && test_files::set_tags(photo, {"-ExifIFD:DateTimeOriginal=2019:07:05 14:03:59"}));
    const QString kept =
        leave_new_version(photo, {"-ExifIFD:DateTimeOriginal=2019:07:05 15:03:59", "-Comment=new"});
    QVERIFY(!kept.isEmpty());
    const QByteArray kept_bytes = test_files::bytes(kept);
    QVERIFY(test_files::bytes(photo) != kept_bytes);

    answerer->queue(QMessageBox::Ok);
    driver->load({photo});
    QCOMPARE(answerer->seen.size(), 1);
    const QString text = answerer->seen[0].text;
    const int command_start = text.indexOf(QLatin1String("cp --preserve=timestamps -- "));
    const int command_end = text.indexOf(QLatin1String("\n    then delete"), command_start);
    QVERIFY2(command_start >= 0 && command_end > command_start, qPrintable(text));
    const QString command = text.mid(command_start, command_end - command_start);

    const test_support::child_result pasted = test_support::run_program("sh", {"-c", command});
    QVERIFY2(!pasted.crashed_or_failed(), qPrintable(command + '\n' + pasted.stderr_text()));
    QCOMPARE(test_files::bytes(photo), kept_bytes);
}

void tst_new_version_left_beside::own_files_are_not_loaded_data()
{
    QTest::addColumn<QString>("road");
    QTest::newRow("folder dropped") << "drop";
    QTest::newRow("folder opened") << "open";
    QTest::newRow("files picked by hand") << "dialog";
}

// An unfinished new version of an older Datewell and a work folder's
// contents are JPEG files too: were they
// loaded, the next fix would shift them as well.
void tst_new_version_left_beside::own_files_are_not_loaded()
{
    QFETCH(QString, road);
    const QString photo = path_of("photo.jpg");
    const QString part = path_of("other.jpg.datewell-part-0123456789abcdef");
    const QString work_folder = path_of(".datewell-fedcba9876543210");
    const QString in_work_folder = work_folder + "/photo.jpg";
    QVERIFY(QDir().mkdir(work_folder));
    for (const QString& path : {photo, part, in_work_folder})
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
        driver->load({part, in_work_folder, photo});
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
    for (const QString& own : {part, in_work_folder})
        QVERIFY2(all.contains(not_loaded.arg(own)) == (road == "dialog"), qPrintable(all));
}

void tst_new_version_left_beside::kept_new_version_is_told_with_its_photo_data()
{
    QTest::addColumn<QString>("road");
    QTest::addColumn<bool>("photo_there");
    QTest::addColumn<bool>("broken"); // the kept version does not hold what its fingerprint says
    QTest::newRow("folder dropped, photo gone") << "folder dropped" << false << false;
    QTest::newRow("folder opened, photo gone") << "folder opened" << false << false;
    QTest::newRow("file dropped, photo gone") << "file dropped" << false << false;
    QTest::newRow("file picked by hand, photo gone") << "file picked" << false << false;
    QTest::newRow("file dropped, photo there") << "file dropped" << true << false;
    QTest::newRow("folder dropped, photo gone, kept version not whole") << "folder dropped" << false << true;
}

// A complete new version that a Datewell kept beside a photo is never loaded
// as a photo of its own; the load names the photo it belongs to, and where
// that is gone, how to use the new version in its place.
void tst_new_version_left_beside::kept_new_version_is_told_with_its_photo()
{
    QFETCH(QString, road);
    QFETCH(bool, photo_there);
    QFETCH(bool, broken);
    const QString photo = path_of("summer.jpg");
    const QString other = path_of("other.jpg");
    for (const QString& path : {photo, other})
        QVERIFY(test_files::make_media(path, "jpg")
                && test_files::set_tags(path, {"-ExifIFD:DateTimeOriginal=2019:07:05 14:03:59"}));
    const QString kept = leave_new_version(photo, {"-ExifIFD:DateTimeOriginal=2019:07:05 15:03:59"}, broken);
    QVERIFY(!kept.isEmpty());
    if (!photo_there)
        QVERIFY(QFile::remove(photo)); // moved away or deleted since

    answerer->queue(QMessageBox::Ok);
    if (road == "folder dropped")
        driver->drop({QUrl::fromLocalFile(folder())});
    else if (road == "folder opened")
        driver->open_request(folder());
    else if (road == "file dropped")
        driver->drop({QUrl::fromLocalFile(kept), QUrl::fromLocalFile(other)});
    else
        driver->load({kept, other});

    QCOMPARE(driver->paths(), QStringList{other});
    QCOMPARE(answerer->seen.size(), 1);
    const QString text = answerer->seen[0].text;
    QVERIFY2(text.startsWith("The following file was left out:\n" + kept + "\n    "), qPrintable(text));
    // Only a kept version that holds what its fingerprint says is offered.
    const QString told =
        photo_there
            ? QString("\"%1\" is the new version of \"%2\" that Datewell kept beside it while it put it in place; it "
                      "is not a photo of its own and was not loaded. Load \"%2\" to learn what to do with it.")
        : broken
            ? QString("\"%1\" was to be the new version of \"%2\" that Datewell kept beside it while it put it in "
                      "place, and \"%2\" is gone (moved or deleted since). Datewell cannot prove that it holds that "
                      "new version whole (a power cut, for example, can leave such a file damaged), so it does not "
                      "offer it in the place of \"%2\". It was not loaded; check it before you use it.")
            : QString("\"%1\" is the new version of \"%2\" that Datewell kept beside it while it put it in place, "
                      "and \"%2\" is gone (moved or deleted since). It was not loaded. To use it, rename it to \"%2\" "
                      "(or copy it there), then load \"%2\". Only you can read it until you change its "
                      "permissions.");
    QVERIFY2(text.contains(told.arg(kept, photo)), qPrintable(text));
}

void tst_new_version_left_beside::unfinished_new_version_left_by_an_ended_datewell_is_removed_and_told()
{
    // What ExifTool had written of a new version when a Datewell was ended:
    // its private folder, whose lock no one holds any more.
    const QString photo = path_of("photo.jpg");
    QVERIFY(test_files::make_media(photo, "jpg")
            && test_files::set_tags(photo, {"-ExifIFD:DateTimeOriginal=2019:07:05 14:03:59"}));
    const QString left = path_of(".datewell-0123456789abcdef");
    QVERIFY(test_files::make_left_private_folder(left, photo));
    const QByteArray photo_bytes = test_files::bytes(photo);

    answerer->queue(QMessageBox::Ok);
    driver->load({photo});
    QCOMPARE(answerer->seen.size(), 1);
    const QString text = answerer->seen[0].text;
    QVERIFY2(text.startsWith("Datewell found files of its own that a Datewell that was ended had left, belonging "
                             "to the following file or folder:\n"
                             + photo + "\n    "),
             qPrintable(text));
    QVERIFY2(text.contains(QString("Datewell removed \"%1\"").arg(left)), qPrintable(text));
    QVERIFY(!QFileInfo::exists(left));
    QCOMPARE(test_files::bytes(photo), photo_bytes);
}

void tst_new_version_left_beside::each_find_is_told_of_what_it_belongs_to_data()
{
    // What Datewells that were ended left beside four photos, of which the
    // first is read first; the entries of the load's list, "" for the folder.
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("new version of the fourth photo begun")
        << QStringList{".datewell-0123456789abcdef/img3.jpg"} << QStringList{"img3.jpg"};
    QTest::newRow("work folder left empty") << QStringList{".datewell-0123456789abcdef/"} << QStringList{""};
    QTest::newRow("unfinished new version of an earlier Datewell")
        << QStringList{"img2.jpg.datewell-part-0123456789abcdef"} << QStringList{"img2.jpg"};
    QTest::newRow("two finds about the first photo")
        << QStringList{".datewell-0123456789abcdef/img0.jpg", "img0.jpg.datewell-new"} << QStringList{"img0.jpg"};
    QTest::newRow("finds about two photos")
        << QStringList{".datewell-0123456789abcdef/img1.jpg", ".datewell-00000000000000ff/img3.jpg"}
        << QStringList{"img1.jpg", "img3.jpg"};
    QTest::newRow("two finds about the second photo")
        << QStringList{".datewell-0123456789abcdef/img1.jpg", "img1.jpg.datewell-new"} << QStringList{"img1.jpg"};
}

// A find in the folder is told as about the photo whose new version it was,
// where its name tells, else about the folder; a photo with two finds is one
// entry of the list, counted once.
void tst_new_version_left_beside::each_find_is_told_of_what_it_belongs_to()
{
    QFETCH(QStringList, left);
    QFETCH(QStringList, entries);
    QStringList photos;
    for (int i = 0; i < 4; ++i) {
        photos << path_of(QStringLiteral("img%1.jpg").arg(i));
        QVERIFY(test_files::make_media(photos.last(), "jpg")
                && test_files::set_tags(photos.last(), {"-ExifIFD:DateTimeOriginal=2019:07:05 14:03:59"}));
    }
    for (const QString& name : left) {
        const QString path = path_of(name);
        // A copy of its photo: a new version begun (in a private folder), or
        // one put in place whose modification date was not set yet.
        const QString photo =
            name.endsWith('/') ? QString() : path_of(QFileInfo(name).fileName().section(".datewell-", 0, 0));
        if (name.contains('/')) {
            QVERIFY(test_files::make_left_private_folder(QFileInfo(path).path(), photo));
            continue;
        }
        QVERIFY(QFile::copy(photo, path));
        if (name.endsWith(".datewell-new"))
            QVERIFY(test_files::set_modification_time_ns(path, 1614834367LL * 1000000000LL));
    }

    answerer->queue(QMessageBox::Ok);
    driver->load(photos);
    QCOMPARE(driver->paths().size(), 4);
    QCOMPARE(answerer->seen.size(), 1);
    const QString text = answerer->seen[0].text;
    QStringList listed;
    for (const QString& line : text.split('\n').mid(1)) {
        if (!line.startsWith(QLatin1String("    ")))
            listed << line;
    }
    QStringList expected;
    for (const QString& entry : entries)
        expected << (entry.isEmpty() ? folder() : path_of(entry));
    // In the order the folder lists them.
    std::sort(listed.begin(), listed.end());
    std::sort(expected.begin(), expected.end());
    QCOMPARE(listed, expected);
    const QString heading = entries.size() == 1 ? QStringLiteral("the following file or folder:")
                                                : QStringLiteral("the following %1 files or folders:").arg(entries.size());
    QVERIFY2(text.section('\n', 0, 0).endsWith(heading), qPrintable(text));
}

int main(int argc, char* argv[])
{
    return run_window_test<tst_new_version_left_beside>(argc, argv);
}

#include "tst_new_version_left_beside.moc"
