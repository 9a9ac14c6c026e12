// The program's main road with the real ExifTool on real files: load, shift,
// fix, answer the questions, undo; then every tag of every file read back.
#include "app/mainwindow.h"
#include "support/exiftool_reader.h"
#include "support/main_window_driver.h"
#include "support/modal_answerer.h"
#include "support/shared_exiftool.h"
#include "support/test_files.h"
#include "support/window_test_fixture.h"

#include "orv/application.h"

#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cstdlib>
#include <ctime>

using exiftool_reader::tag_dump;

namespace {

// The 19-character EXIF form. instant_of and verify_fixed cut every date at 19 characters and read
// whatever follows as a zone, so this length must not change.
const QString exif_format = QStringLiteral("yyyy:MM:dd hh:mm:ss");

// A file of the fixture: its name, its format and the tags written into it.
struct media_file
{
    // The file name inside the target folder. full_road and fix_then_undo_restores_every_tag build
    // paths from it.
    QString name;
    // The kind of file that copy_media makes, given as a short extension-like word.
    QString format;
    // ExifTool-style "-Group:Tag=value" arguments written into the copy. An empty list leaves the
    // file without date tags of its own.
    QStringList assignments;
};

// Five files, in an order the tests rely on. full_road keeps the first three in the folder and
// puts the last two into "opened". e.jpg has no assignments, so its time can only come from the
// file system.
QList<media_file> road_files()
{
    return {
        {"a.jpg", "jpg",
         {"-ExifIFD:DateTimeOriginal=2019:07:05 14:03:59", "-ExifIFD:CreateDate=2019:07:05 14:03:59",
          "-IFD0:ModifyDate=2019:07:05 14:03:59", "-IPTC:DateCreated=2019:07:05",
          "-IPTC:TimeCreated=14:03:59+02:00", "-XMP-photoshop:DateCreated=2019:07:05 14:03:59+02:00",
          "-IFD0:Artist=Somebody"}},
        {"b.tif", "tif",
         {"-ExifIFD:DateTimeOriginal=2020:02:29 23:30:00", "-IPTC:DateCreated=2020:02:29",
          "-IPTC:TimeCreated=23:30:00-05:00"}},
        {"c.png", "png",
         {"-IFD0:DateTimeOriginal=2018:12:31 22:00:00", "-XMP-photoshop:DateCreated=2018:12:31 22:00:00"}},
        // Nothing in it can keep a zone: its XMP date has none, and it holds
        // neither EXIF nor IPTC.
        {"d.mp4", "mp4", {"-XMP-photoshop:DateCreated=2017:03:04 05:06:07"}},
        {"e.jpg", "jpg", {}},
    };
}

// Copies the files from `stock` into `folder`; false when a tool failed.
bool make_files(test_files::file_stock& stock, const QString& folder, const QList<media_file>& files)
{
    // Stops at the first failed copy. Files copied before it stay in the folder.
    for (const media_file& file : files) {
        if (!stock.copy_media(folder + '/' + file.name, file.format, file.assignments))
            return false;
    }
    return true;
}

// "2019:07:05 14:03:59+02:00" (or without zone, in local time) as an instant.
QDateTime instant_of(const QString& text)
{
    // The first 19 characters are read as local time. A zone of exactly six characters then
    // replaces that with a fixed offset. For "2019:07:05 14:03:59+02:00", mid(19) is "+02:00",
    // which gives 2*3600 + 0*60 = 7200 seconds east. Text without a zone, or with a zone of
    // another length, stays local.
    QDateTime time = QDateTime::fromString(text.left(19), exif_format);
    const QString zone = text.mid(19);
    if (zone.size() == 6) {
        const int seconds = zone.mid(1, 2).toInt() * 3600 + zone.mid(4, 2).toInt() * 60;
        time.setOffsetFromUtc(zone.startsWith('-') ? -seconds : seconds);
    }
    return time;
}

QString zone_text(double hours)
{
    // The sign is dropped here and written back in front, and fractional hours become minutes. For
    // example, 1.5 gives 90 minutes, which is "+01:30", and -3 gives "-03:00". Zero gives
    // "+00:00". The int cast cuts off any part of a minute.
    const int minutes = int(std::abs(hours) * 60);
    return QString("%1%2:%3").arg(hours < 0 ? '-' : '+').arg(minutes / 60, 2, 10, QChar('0')).arg(minutes % 60, 2, 10, QChar('0'));
}

// The zone a file's IPTC time holds: "+02:00" from "14:03:59+02:00".
QString stored_zone(const tag_dump& tags)
{
    const QString time = tags.value("IPTC:TimeCreated");
    // The later of the two signs starts the zone, so the colons of the time are never taken. For
    // "23:30:00-05:00", '+' is not found (-1) and '-' is at 8, so the result is "-05:00". A time
    // without a sign, or a file without the tag, gives an empty string.
    const int sign = std::max(time.lastIndexOf('+'), time.lastIndexOf('-'));
    return sign < 0 ? QString() : time.mid(sign);
}

double hours_of_zone(const QString& zone)
{
    if (zone.isEmpty())
        return 0;
    // Turns the minutes into a fraction of an hour before the sign is applied. For example,
    // "+01:30" gives 1 + 30/60 = 1.5, and "-05:30" gives -5.5. An empty zone counts as 0, so
    // zone_text then builds a zone from the entered change alone.
    const double hours = zone.mid(1, 2).toInt() + zone.mid(4, 2).toInt() / 60.0;
    return zone.startsWith('-') ? -hours : hours;
}

// Checks the file read back after a fix against the table of what the fix
// writes: the date tags the file had get the new time (IPTC and file dates
// with the shifted zone), the IPTC date and time are added when a zone was
// entered, and every other tag keeps its value.
void verify_fixed(const tag_dump& before, const tag_dump& after, const QDateTime& new_time, bool zone_entered,
                  double zone_change)
{
    // ExifTool writes no IPTC into a QuickTime container; the other tags still go in.
    const bool holds_iptc = before.value("File:FileType") != "MP4";
    const QString zone = stored_zone(before);
    // A zone is expected in the IPTC time and in the file date either when one was entered or when
    // the file's IPTC time already had one. So a.jpg is checked against a zone even in the row
    // without a zone change.
    const bool zoned = zone_entered || !zone.isEmpty();
    // A file without date tags (its time came from the file system) gets none.
    const bool dated = std::any_of(before.keyBegin(), before.keyEnd(), [](const QString& tag) {
        return tag.startsWith("ExifIFD:") || tag.startsWith("IFD0:") || tag.startsWith("XMP-")
            || tag.startsWith("IPTC:") || tag.startsWith("QuickTime:");
    });
    // The zone the file should end up with. For a.jpg with "+02:00" and a change of 1.5, this is
    // 3.5, which gives "+03:30". For b.tif with "-05:00" it is -3.5, which gives "-03:30".
    const QString shifted = zone_text(hours_of_zone(zone) + zone_change);
    const QString new_text = new_time.toString(exif_format);

    const QStringList exif_xmp{"ExifIFD:DateTimeOriginal", "ExifIFD:CreateDate", "IFD0:ModifyDate",
                               "XMP-photoshop:DateCreated", "IFD0:DateTimeOriginal"};
    // Each date tag the file had must now hold the new wall-clock time. A tag it lacked must still
    // be missing, so the fix adds no EXIF or XMP date.
    for (const QString& tag : exif_xmp) {
        // An XMP date keeps its own zone, moved by an entered change.
        const QString own_zone = tag.startsWith("XMP-") ? before.value(tag).mid(19) : QString();
        if (before.contains(tag))
            QCOMPARE(after.value(tag),
                     new_text + (own_zone.isEmpty() || !zone_entered ? own_zone
                                                                      : zone_text(hours_of_zone(own_zone) + zone_change)));
        else
            QVERIFY2(!after.contains(tag), qPrintable(tag));
    }

    // The IPTC date must be written if the file had it, or added if a zone was entered and the
    // file can hold IPTC and has date tags. So with a zone, c.png gains it, while d.mp4 (no IPTC)
    // and e.jpg (undated) must not.
    if (before.contains("IPTC:DateCreated") || (zone_entered && holds_iptc && dated))
        QCOMPARE(after.value("IPTC:DateCreated"), new_time.toString("yyyy:MM:dd"));
    else
        QVERIFY(!after.contains("IPTC:DateCreated"));
    if (before.contains("IPTC:TimeCreated") || (zone_entered && holds_iptc && dated)) {
        // Only the first eight characters are compared with the new time. The zone after them is
        // checked separately, and only when one is expected.
        QCOMPARE(after.value("IPTC:TimeCreated").left(8), new_time.toString("hh:mm:ss"));
        if (zoned)
            QCOMPARE(stored_zone(after), shifted);
    }

    // Without a zone, the modification date is the new time read as local. With a zone, it is the
    // new wall-clock time in the shifted zone. Both sides are compared in seconds since the epoch,
    // so the zone that ExifTool prints does not matter.
    QDateTime expected_modification = new_time;
    if (zoned)
        expected_modification = instant_of(new_text + shifted);
    QCOMPARE(instant_of(after.value("System:FileModifyDate")).toSecsSinceEpoch(),
             expected_modification.toSecsSinceEpoch());

    // Everything else stays, apart from what ExifTool derives from the tags.
    const QStringList derived_groups{"Composite:", "File:CurrentIPTCDigest", "System:FileSize",
                                     "IPTC:ApplicationRecordVersion", "IPTC:DateCreated", "IPTC:TimeCreated",
                                     "System:FileModifyDate"};
    // Only tags present before are checked here, so tags added by the fix are left to the checks
    // above. Prefix matching lets "Composite:" cover every composite tag. The IPTC date and time
    // are in this list because they were already checked above.
    for (auto it = before.begin(); it != before.end(); ++it) {
        const bool date_tag = exif_xmp.contains(it.key());
        const bool derived = std::any_of(derived_groups.begin(), derived_groups.end(),
                                         [&](const QString& prefix) { return it.key().startsWith(prefix); });
        if (!date_tag && !derived)
            QCOMPARE(after.value(it.key()), it.value());
    }
}

} // namespace

// init and cleanup run the fixture's set_up and tear_down around every test function and every
// data row.
class tst_workflow : public QObject, private window_test_fixture
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    // Each _data function supplies rows to the test function of the same name, which then runs
    // once per row.
    void full_road_data();
    void full_road();
    void fix_then_undo_restores_every_tag_data();
    void fix_then_undo_restores_every_tag();
    void warnings_data();
    void warnings();
    void failed_files_data();
    void failed_files();
    void hostile_names();
    void bad_files_get_rows_and_are_reported();

private:
    // The files are made and read back through one ExifTool.
    test_support::shared_exiftool exiftool;
    // A file holding a bare IPTC block: DateCreated 2019-07-05 and TimeCreated
    // 14:03:59 without a zone, which the fix gives this computer's zone.
    QString iptc_block_path();

    // Source of the media files that copy_media writes with the given tags.
    test_files::file_stock stock;
    // Lives as long as the test object, so the IPTC block made for one data row is reused by the
    // rows that follow.
    QTemporaryDir blocks;
};

QString tst_workflow::iptc_block_path()
{
    const QString path = blocks.filePath("iptc_time_without_zone.iptc");
    QFile block(path);
    // The block is written only when it is missing, so every call returns the same file. The path
    // is returned whether or not the write took place.
    if (!block.exists() && block.open(QIODevice::WriteOnly))
        block.write(QByteArrayLiteral("\x1c\x02\x00\x00\x02\x00\x04"
                                      "\x1c\x02\x37\x00\x08"
                                      "20190705"
                                      "\x1c\x02\x3c\x00\x06"
                                      "140359"));
    return path;
}

void tst_workflow::initTestCase()
{
    // Qt's test mode sends QStandardPaths locations to test folders, so whatever the program
    // stores there does not touch the user's own settings or data.
    QStandardPaths::setTestModeEnabled(true);
}

void tst_workflow::init()
{
    set_up();
}

void tst_workflow::cleanup()
{
    tear_down();
}

void tst_workflow::full_road_data()
{
    QTest::addColumn<QString>("days");
    QTest::addColumn<QString>("hours");
    QTest::addColumn<QString>("timezone");
    QTest::newRow("shift without zone") << "1" << "2" << "";
    // The values are typed into the offset fields as they stand. Here the second row moves back 40
    // days and 3 hours and changes the zone by 1.5 hours.
    QTest::newRow("shift back with zone change") << "-40" << "-3" << "1.5";
}

void tst_workflow::full_road()
{
    QFETCH(QString, days);
    QFETCH(QString, hours);
    QFETCH(QString, timezone);

    // The five files come in by three roads: a and b are loaded, c is dropped, and d and e are
    // reached by opening their folder.
    QVERIFY(QDir(folder()).mkdir("opened"));
    QVERIFY(make_files(stock, folder(), road_files().mid(0, 3)));
    QVERIFY(make_files(stock, folder() + "/opened", road_files().mid(3)));
    const QString a = folder() + "/a.jpg", b = folder() + "/b.tif", c = folder() + "/c.png";
    const QString d = folder() + "/opened/d.mp4", e = folder() + "/opened/e.jpg";
    // Tags of all five files before the fix, kept for verify_fixed. The film's bytes are kept so
    // the test can show that it was left untouched when its zone change was refused.
    const QMap<QString, tag_dump> before = exiftool_reader::dump({a, b, c, d, e});
    const QByteArray film = test_files::bytes(d);

    driver->load({a, b});
    driver->drop({QUrl::fromLocalFile(c)});
    driver->open_request(folder() + "/opened");
    QStringList loaded = driver->paths();
    // Sorted because the order of loading is not what is under test.
    loaded.sort();
    QCOMPARE(loaded, (QStringList{a, b, c, d, e}));

    driver->type_offset("day", days);
    driver->type_offset("hour", hours);
    if (!timezone.isEmpty())
        driver->type_offset("timezone", timezone);
    QMap<QString, QDateTime> new_times;
    // For a.jpg, the first row gives 2019:07:05 14:03:59 + 1 day + 2 h = 2019:07:06 16:03:59. The
    // second row gives -40 days -3 h = 2019:05:26 11:03:59.
    for (const auto& row : driver->rows()) {
        QVERIFY2(row.new_time.isValid(), qPrintable(row.path));
        // The same wall-clock time; a zone change gives it the new zone.
        QCOMPARE(row.new_time.toString(exif_format),
                 row.recording_time.addDays(days.toInt()).addSecs(hours.toInt() * 3600).toString(exif_format));
        new_times.insert(row.path, row.new_time);
    }
    // Checked against the known date of a.jpg as well, so a wrong recording time cannot pass the
    // loop by also being wrong in the expectation.
    QCOMPARE(new_times.value(a).toString(exif_format),
             QDateTime(QDate(2019, 7, 5), QTime(14, 3, 59)).addDays(days.toInt()).addSecs(hours.toInt() * 3600).toString(exif_format));

    // A zone change has no place in the film: it is left as it was, the
    // others keep their changes.
    const bool zone_change = !timezone.isEmpty();
    // Queued before the click because the click blocks inside the modal dialog. Yes answers the
    // failure report and keeps the other files' changes.
    if (zone_change)
        answerer->queue(QMessageBox::Yes);
    driver->click("button_fix_time");

    // With a zone change, the only dialog must be the report naming the film, and the film's bytes
    // must be unchanged. The film is then dropped from new_times so that verify_fixed does not
    // check it.
    if (zone_change) {
        QCOMPARE(answerer->seen.size(), 1);
        QVERIFY2(answerer->seen[0].text.startsWith("The following file could not be fixed:\n" + d + "\n"),
                 qPrintable(answerer->seen[0].text));
        QCOMPARE(test_files::bytes(d), film);
        new_times.remove(d);
    } else {
        QVERIFY(answerer->seen.isEmpty());
    }
    // A completed fix empties the table and makes the undo available.
    QCOMPARE(driver->model()->rowCount(), 0);
    QVERIFY(driver->button("button_undo")->isEnabled());
    const QMap<QString, tag_dump> after = exiftool_reader::dump(new_times.keys());
    // QCOMPARE inside verify_fixed returns only from the helper, so the loop goes on.
    // currentTestFailed is what lets the warning name the file that broke.
    for (const QString& path : new_times.keys()) {
        verify_fixed(before.value(path), after.value(path), new_times.value(path), !timezone.isEmpty(),
                     timezone.toDouble());
        if (QTest::currentTestFailed())
            qWarning("after the fix of %s", qPrintable(path));
    }
}

void tst_workflow::fix_then_undo_restores_every_tag_data()
{
    QTest::addColumn<QString>("timezone");
    QTest::newRow("no zone") << "";
    QTest::newRow("zone entered, IPTC added") << "2";
}

void tst_workflow::fix_then_undo_restores_every_tag()
{
    QFETCH(QString, timezone);
    // All five files are placed in one folder here, and the five hours are shifted in each row.
    QVERIFY(make_files(stock, folder(), road_files()));
    QStringList paths;
    for (const media_file& file : road_files())
        paths << folder() + '/' + file.name;
    const QMap<QString, tag_dump> before = exiftool_reader::dump(paths);

    driver->load(paths);
    driver->type_offset("hour", "5");
    // A zone change has no place in the film (d.mp4): it is left as it was.
    const QString film = folder() + "/d.mp4";
    const bool zone_change = !timezone.isEmpty();
    // The zone change again fails on the film. Yes keeps the changes in the other files, so
    // exactly one dialog must appear.
    if (zone_change) {
        driver->type_offset("timezone", timezone);
        answerer->queue(QMessageBox::Yes);
    }
    driver->click("button_fix_time");
    QCOMPARE(answerer->seen.size(), zone_change ? 1 : 0);
    QVERIFY(driver->button("button_undo")->isEnabled());
    const QMap<QString, tag_dump> fixed = exiftool_reader::dump(paths);
    // Every file's dump must differ after the fix, except the film in the zone row. e.jpg holds no
    // date tag, so its difference has to come from a value outside the date tags, such as its file
    // date.
    for (const QString& path : paths) {
        if (zone_change && path == film)
            QCOMPARE(fixed.value(path), before.value(path));
        else
            QVERIFY2(fixed.value(path) != before.value(path), qPrintable(path));
    }

    // A single undo must disable itself and give back every file's whole dump, including its file
    // dates and any IPTC added by the fix.
    driver->click("button_undo");
    QVERIFY(!driver->button("button_undo")->isEnabled());
    const QMap<QString, tag_dump> undone = exiftool_reader::dump(paths);
    for (const QString& path : paths)
        QCOMPARE(undone.value(path), before.value(path));
}

// The CR3 files are JPEGs under a CR3 name (Debian cannot make real ones):
// after "Continue" ExifTool gets them like every other file and refuses
// them, which proves they were sent.
static const QString cr3_refused = QStringLiteral("The following 2 files could not be fixed:");

void tst_workflow::warnings_data()
{
    // Columns: the file names, the tags written into each file, the year and zone offsets, the
    // answers in the order the dialogs consume them, the expected start of each dialog text,
    // whether the fix was aborted, and whether anything was written.
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("assignments");
    QTest::addColumn<QString>("years");
    QTest::addColumn<QString>("timezone");
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<QStringList>("questions");
    QTest::addColumn<bool>("aborted");
    QTest::addColumn<bool>("written");

    const QStringList plain{"-ExifIFD:DateTimeOriginal=2019:07:05 14:03:59"};
    // ExifTool writes no IPTC time without a zone: the IPTC block is copied in.
    const QStringList iptc_date_only{"-ExifIFD:DateTimeOriginal=2019:07:05 14:03:59", "-IPTC<=" + iptc_block_path()};
    const int yes = QMessageBox::Yes, no = QMessageBox::No;
    const QString cr3 = "Trying to alter/set timezone of 2 CR3 images.";
    const QString iptc = "2 files do not have any timezone information set";
    // Minus 60 years moves 2019 to 1959, which is what raises the 1972 question.
    const QString before_1972 = "2 files would be assigned a recording time prior to the 1st of January 1972";

    QTest::newRow("CR3 with zone, abort") << QStringList{"IMG_1.CR3", "IMG_2.cr3"} << plain << "" << "1"
                                         << QList<int>{no} << QStringList{cr3} << true << false;
    QTest::newRow("CR3 with zone, continue") << QStringList{"IMG_1.CR3", "IMG_2.cr3"} << plain << "" << "1"
                                            << QList<int>{yes, yes} << QStringList{cr3, cr3_refused} << false
                                            << false;
    // The CR3 question is the only question asked, even though these files also lack an IPTC zone
    // and are moved before 1972. The second Yes answers the report of the refused files.
    QTest::newRow("CR3 question hides the others")
        << QStringList{"IMG_1.CR3", "IMG_2.cr3"} << iptc_date_only << "-60" << "1" << QList<int>{yes, yes}
        << QStringList{cr3, cr3_refused} << false << false;
    QTest::newRow("IPTC without zone, abort") << QStringList{"x.jpg", "y.jpg"} << iptc_date_only << "" << ""
                                              << QList<int>{no} << QStringList{iptc} << true << false;
    // The IPTC question comes first, so answering No to it ends the fix before the 1972 question
    // can appear.
    QTest::newRow("IPTC first, abort skips 1972") << QStringList{"x.jpg", "y.jpg"} << iptc_date_only << "-60" << ""
                                                  << QList<int>{no} << QStringList{iptc} << true << false;
    QTest::newRow("IPTC and 1972, continue both") << QStringList{"x.jpg", "y.jpg"} << iptc_date_only << "-60" << ""
                                                  << QList<int>{yes, yes} << QStringList{iptc, before_1972}
                                                  << false << true;
    QTest::newRow("before 1972, abort") << QStringList{"x.jpg", "y.png"} << plain << "-60" << ""
                                        << QList<int>{no} << QStringList{before_1972} << true << false;
    QTest::newRow("before 1972, continue") << QStringList{"x.jpg", "y.png"} << plain << "-60" << ""
                                           << QList<int>{yes} << QStringList{before_1972} << false << true;
}

void tst_workflow::warnings()
{
    QFETCH(QStringList, names);
    QFETCH(QStringList, assignments);
    QFETCH(QString, years);
    QFETCH(QString, timezone);
    QFETCH(QList<int>, answers);
    QFETCH(QStringList, questions);
    QFETCH(bool, aborted);
    QFETCH(bool, written);

    QStringList paths;
    for (const QString& name : names) {
        // Made under the name of their format, then renamed.
        const QString format = name.endsWith("png") ? "png" : "jpg";
        const QString made = folder() + "/made." + format;
        QVERIFY(stock.copy_media(made, format, assignments));
        paths << folder() + '/' + name;
        QVERIFY(QFile::rename(made, paths.last()));
    }
    // Bytes before the fix, compared after an abort.
    QMap<QString, QByteArray> contents;
    for (const QString& path : paths)
        contents.insert(path, test_files::bytes(path));

    driver->load(paths);
    driver->type_offset("hour", "1");
    if (!years.isEmpty())
        driver->type_offset("year", years);
    if (!timezone.isEmpty())
        driver->type_offset("timezone", timezone);
    for (int answer : answers)
        answerer->queue(QMessageBox::StandardButton(answer));
    driver->click("button_fix_time");

    // The report of refused files is titled "Fix time", and a question is titled "Continue?". Only
    // questions carry the Continue and Abort buttons, which is why texts starting with "The
    // following" skip that check.
    QCOMPARE(answerer->seen.size(), questions.size());
    for (int i = 0; i < questions.size(); ++i) {
        // No file fixed: a report of the failures, not a question.
        QCOMPARE(answerer->seen[i].title, QString(questions[i] == cr3_refused ? "Fix time" : "Continue?"));
        QVERIFY2(answerer->seen[i].text.startsWith(questions[i]), qPrintable(answerer->seen[i].text));
        if (!questions[i].startsWith("The following")) {
            QCOMPARE(answerer->seen[i].yes_text, QString("Continue"));
            QCOMPARE(answerer->seen[i].no_text, QString("Abort"));
        }
    }

    if (aborted) {
        // "Abort" changes nothing: not the files, not the table, not the undo.
        for (const QString& path : paths)
            QCOMPARE(test_files::bytes(path), contents.value(path));
        QCOMPARE(driver->model()->rowCount(), paths.size());
        QVERIFY(!driver->button("button_undo")->isEnabled());
        return;
    }
    // After Continue, the table empties either way. The undo is enabled only when something was
    // written; when the CR3 files were all refused, there is nothing more to read back.
    QCOMPARE(driver->model()->rowCount(), 0);
    QCOMPARE(driver->button("button_undo")->isEnabled(), written);
    if (!written)
        return;
    // An empty year offset reads as 0, which keeps 2019, and "-60" gives 1959. The hour offset
    // turns 14:03:59 into 15:03:59.
    const int year = 2019 + years.toInt();
    for (const QString& path : paths) {
        const tag_dump after = exiftool_reader::dump(path);
        QCOMPARE(after.value("ExifIFD:DateTimeOriginal"), QString("%1:07:05 15:03:59").arg(year));
        if (!timezone.isEmpty())
            QCOMPARE(after.value("IPTC:TimeCreated"), QString("15:03:59+01:00"));
    }
}

void tst_workflow::failed_files_data()
{
    QTest::addColumn<bool>("keep");
    QTest::newRow("Keep changes") << true;
    QTest::newRow("Undo Changes") << false;
}

void tst_workflow::failed_files()
{
    QFETCH(bool, keep);
    // The "%1" in the name of the gone file checks that a path is placed into the question as it
    // stands. The bystander is never loaded and must keep its bytes and its modification time.
    const QString good_jpeg = folder() + "/good.jpg", good_png = folder() + "/good.png";
    // "%1" in a listed path stays as it is in the question.
    const QString text = folder() + "/text.jpg", gone = folder() + "/gone %1.jpg";
    const QString bystander = folder() + "/bystander.jpg";
    for (const QString& path : {good_jpeg, good_png, gone, bystander})
        QVERIFY(stock.copy_media(path, path.endsWith("png") ? "png" : "jpg", {"-ExifIFD:DateTimeOriginal=2019:07:05 14:03:59"}));
    // A JPEG cut short after its metadata: read, but refused for writing.
    QVERIFY(stock.copy_media(text, "jpg", {"-ExifIFD:DateTimeOriginal=2019:07:05 14:03:59"}));
    // Cut to 300 bytes after its metadata, so the file still loads but ExifTool refuses to write
    // it.
    QVERIFY(QFile::resize(text, 300));
    const QMap<QString, tag_dump> before = exiftool_reader::dump({good_jpeg, good_png});
    const QByteArray text_bytes = test_files::bytes(text);
    const QByteArray bystander_bytes = test_files::bytes(bystander);
    const qint64 bystander_time = test_files::modification_time(bystander);

    driver->load({good_jpeg, text, gone, good_png});
    // Removed after loading, so the file is in the table but missing when the fix runs.
    QVERIFY(QFile::remove(gone));
    driver->type_offset("hour", "1");
    driver->type_offset("timezone", "2");
    // Yes is "Keep changes" and No is "Undo Changes". The second data row undoes the two good
    // files' changes from the failure report itself.
    answerer->queue(keep ? QMessageBox::Yes : QMessageBox::No);
    driver->click("button_fix_time");

    QCOMPARE(answerer->seen.size(), 1);
    QStringList failed{text, gone};
    // "gone %1.jpg" sorts before "text.jpg" because 'g' comes before 't'. The two-argument arg
    // fills both places in one pass, so the "%1" inside the path is not replaced again.
    failed.sort(); // the table is sorted by name: "gone %1.jpg" before text.jpg
    // Each failed file, followed by why: that it is gone, or ExifTool's own words.
    const QString expected =
        QString("The following 2 files could not be fixed:\n%1\n    \"%1\" no longer exists.\n%2\n    Error: Corrupted JPEG image")
            .arg(failed[0], failed[1]);
    const QString question = answerer->seen[0].text;
    QVERIFY2(question.startsWith(expected), qPrintable(question));
    // The other 2 files are good.jpg and good.png, the only loaded files that could be written.
    QVERIFY2(question.endsWith("\n\n Do you want to keep the changes in the other 2 files?"), qPrintable(question));
    QCOMPARE(answerer->seen[0].yes_text, QString("Keep changes"));
    QCOMPARE(answerer->seen[0].no_text, QString("Undo Changes"));

    QCOMPARE(driver->model()->rowCount(), 0);
    // Keeping leaves an undo to use, while Undo Changes has already rolled the good files back and
    // disables it.
    QCOMPARE(driver->button("button_undo")->isEnabled(), keep);
    for (const QString& path : {good_jpeg, good_png}) {
        const tag_dump after = exiftool_reader::dump(path);
        if (keep)
            QCOMPARE(after.value("ExifIFD:DateTimeOriginal"), QString("2019:07:05 15:03:59"));
        else
            QCOMPARE(after, before.value(path));
    }
    QCOMPARE(test_files::bytes(text), text_bytes);
    QVERIFY(!QFile::exists(gone));
    QCOMPARE(test_files::bytes(bystander), bystander_bytes);
    QCOMPARE(test_files::modification_time(bystander), bystander_time);

    // After keeping, a later undo must still restore both good files to their full dumps.
    if (keep) {
        driver->click("button_undo");
        for (const QString& path : {good_jpeg, good_png})
            QCOMPARE(exiftool_reader::dump(path), before.value(path));
    }
}

void tst_workflow::hostile_names()
{
    QVERIFY(QDir(folder()).mkdir("dir %1"));
    // Names with a space, non-ASCII letters, "%1" in both the folder and the file name, a line
    // feed, a trailing carriage return, and a leading dash that a tool could read as an option.
    const QStringList hostile{folder() + "/with space.jpg", folder() + "/Ünïcødé ß 写真.jpg",
                              folder() + "/dir %1/photo %1.jpg", folder() + "/line\nfeed.jpg",
                              folder() + "/carriage.jpg\r", folder() + "/-dash.jpg"};
    // Files a name could be mistaken for if it were cut at a control character.
    const QStringList decoys{folder() + "/carriage.jpg", folder() + "/line", folder() + "/feed.jpg"};
    for (const QString& path : hostile + decoys)
        QVERIFY2(stock.copy_media(path, "jpg", {"-ExifIFD:DateTimeOriginal=2019:07:05 14:03:59"}), qPrintable(path));
    QMap<QString, QByteArray> decoy_bytes;
    QMap<QString, qint64> decoy_times;
    for (const QString& path : decoys) {
        decoy_bytes.insert(path, test_files::bytes(path));
        decoy_times.insert(path, test_files::modification_time(path));
    }

    driver->load(hostile);
    QStringList loaded = driver->paths();
    loaded.sort();
    QStringList expected = hostile;
    expected.sort();
    QCOMPARE(loaded, expected);
    // Every hostile file must have been read with the date written into it, not only listed.
    for (const auto& row : driver->rows())
        QVERIFY2(row.recording_time == QDateTime(QDate(2019, 7, 5), QTime(14, 3, 59)), qPrintable(row.path));

    driver->type_offset("hour", "1");
    driver->click("button_fix_time");
    // No dialog may appear: every file is written. Then each hostile file must hold 15:03:59 and
    // each decoy its old bytes and modification time.
    QVERIFY(answerer->seen.isEmpty());
    for (const QString& path : hostile)
        QCOMPARE(exiftool_reader::dump(path).value("ExifIFD:DateTimeOriginal"), QString("2019:07:05 15:03:59"));
    for (const QString& path : decoys) {
        QCOMPARE(test_files::bytes(path), decoy_bytes.value(path));
        QCOMPARE(test_files::modification_time(path), decoy_times.value(path));
    }
}

void tst_workflow::bad_files_get_rows_and_are_reported()
{
    // Three unreadable files: a file of zero bytes, a JPEG with a date cut to 300 bytes, and plain
    // text.
    const QString empty = folder() + "/empty.jpg", truncated = folder() + "/truncated.jpg";
    const QString text = folder() + "/text.jpg";
    QVERIFY(QFile(empty).open(QIODevice::WriteOnly));
    QVERIFY(test_files::make_media(truncated, "jpg"));
    QVERIFY(test_files::set_tags(truncated, {"-ExifIFD:DateTimeOriginal=2019:07:05 14:03:59"}));
    QVERIFY(QFile::resize(truncated, 300));
    {
        QFile file(text);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
    }
    const QStringList bad{empty, text, truncated};
    QMap<QString, QByteArray> contents;
    for (const QString& path : bad)
        contents.insert(path, test_files::bytes(path));

    driver->load(bad);
    // Each of the three still gets a row in the table.
    QCOMPARE(driver->model()->rowCount(), 3);

    driver->type_offset("hour", "1");
    driver->type_offset("timezone", "1");
    // Yes answers the report, which must be the only dialog.
    answerer->queue(QMessageBox::Yes);
    driver->click("button_fix_time");
    QCOMPARE(answerer->seen.size(), 1);
    // The empty and the text file hold no date tag: only their file dates
    // move, and no tag is added that ExifTool would refuse.
    const QString report = answerer->seen[0].text;
    QVERIFY2(report.startsWith("The following "), qPrintable(report));
    // Only the truncated file is reported. All three keep their bytes, and the undo is enabled
    // because the fix wrote something.
    QVERIFY2(report.contains(truncated), qPrintable(report));
    QVERIFY2(!report.contains(empty) && !report.contains(text), qPrintable(report));
    for (const QString& path : bad)
        QCOMPARE(test_files::bytes(path), contents.value(path));
    QVERIFY(driver->button("button_undo")->isEnabled());
}

int main(int argc, char* argv[])
{
    // Runs the test class through the window test fixture's entry point.
    return run_window_test<tst_workflow>(argc, argv);
}

#include "tst_workflow.moc"
