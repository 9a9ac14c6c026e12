// The bridge facade against the real ExifTool: reads and writes of files the
// test creates, failures, file names that would inject arguments, the
// argument lines and the parsing of answers.

#include "exiftool/exif_answer.h"
#include "exiftool/exif_response.h"
#include "exiftool/exiftool.h"
#include "exiftool/exiftool_arguments.h"
#include "support/child_process.h"
#include "support/exiftool_reader.h"
#include "support/test_files.h"
#include "support/unusual_files.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <optional>

using orv::exiftool;

// Declared so the data-driven slots can use these types as QTest columns.
Q_DECLARE_METATYPE(exif_tag_map)
Q_DECLARE_METATYPE(orv::write_mode)
Q_DECLARE_METATYPE(std::optional<QByteArray>)

class tst_exiftool_bridge : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void first_request_has_id_zero();
    void written_tags_read_back();
    void written_photo_keeps_its_inode_links_and_mode();
    void modification_date_is_set_as_written_data();
    void modification_date_is_set_as_written();
    void marker_in_a_folder_name_keeps_answers_apart();
    void failed_requests_data();
    void failed_requests();
    void partly_refused_write_fails_with_exiftools_words_data();
    void partly_refused_write_fails_with_exiftools_words();
    void someone_elses_temporary_file_is_neither_used_nor_removed();
    void write_problems_data();
    void write_problems();
    void warning_about_the_file_keeps_the_write();
    void write_that_changed_nothing_fails_data();
    void write_that_changed_nothing_fails();
    void unchanged_file_counts_as_not_written_data();
    void unchanged_file_counts_as_not_written();
    void file_name_cannot_inject_arguments_data();
    void file_name_cannot_inject_arguments();
    void unsendable_argument_fails_without_writing();
    void undecodable_name_is_refused();
    void write_to_a_directory_is_refused();
    void argument_lines_data();
    void argument_lines();
    void answer_parsing_data();
    void answer_parsing();
    void start_failure_is_named_data();
    void start_failure_is_named();
    void quit_hook_stops_the_worker_data();
    void quit_hook_stops_the_worker();

private:
    QString jpeg(const QString& name, const QStringList& assignments = {});
    // One folder for every slot; files a slot leaves stay there until the test case ends.
    QTemporaryDir dir;
};

QString tst_exiftool_bridge::jpeg(const QString& name, const QStringList& assignments)
{
    const QString path = dir.filePath(name);
    if (!test_files::write_jpeg(path))
        return {};
    // tag_write_error returns empty text on success, so any text means the assignments failed and
    // the helper returns an empty path.
    if (!assignments.isEmpty() && !test_files::tag_write_error(path, assignments).isEmpty())
        return {};
    return path;
}

void tst_exiftool_bridge::initTestCase()
{
    QVERIFY(dir.isValid());
}

void tst_exiftool_bridge::first_request_has_id_zero()
{
    const QString path = jpeg(QStringLiteral("first.jpg"));
    // The ids count from zero because QTest runs slots in declaration order and this is the first
    // slot to use the bridge.
    exiftool::start();
    // A raw command: the task text is the argument lines themselves, here a single line naming the
    // file.
    orv::exif_response* first = exiftool::start_task(path, QStringLiteral("read"), path.toUtf8() + '\n');
    orv::exif_response* second = exiftool::start_task(path, QStringLiteral("read"), path.toUtf8() + '\n');
    QCOMPARE(first->id, 0);
    QCOMPARE(second->id, 1);
    // The caller owns each response from start_task, waits on both and deletes them below.
    QVERIFY(first->await(60000));
    QVERIFY(second->await(60000));
    // The second answer must be the second read's own, holding the file's name.
    QVERIFY(orv::exif_answer::text(second->data).contains(QStringLiteral("-FileName=first.jpg")));
    delete first;
    delete second;
}

void tst_exiftool_bridge::written_tags_read_back()
{
    // The title set beforehand lets the empty value below show that a write deletes the tag.
    const QString path = jpeg(QStringLiteral("round trip.jpg"), {QStringLiteral("-XMP:Title=old")});
    QVERIFY(!path.isEmpty());
    const exif_tag_map written{
        {QStringLiteral("ExifIFD:DateTimeOriginal"), QStringLiteral("2020:01:02 10:11:12")},
        {QStringLiteral("IPTC:TimeCreated"), QStringLiteral("10:11:12+02:00")},
        {QStringLiteral("XMP:Title"), QString()}, // an empty value deletes the tag
        {QStringLiteral("XMP:Description"), QStringLiteral("50% = half")},
        // Kept as it stands: blanks at the ends, a line break, a backslash.
        {QStringLiteral("XMP-x:XMPToolkit"), QStringLiteral(" Adobe XMP Core 5.3\nline\\two  ")},
    };
    QVERIFY(exiftool::write_tags(path, written));

    // With the second argument true, the keys carry their group; with false, as further down, they
    // are bare names.
    const exif_tag_map tags = exiftool::read_tags(path, true, false);
    QCOMPARE(tags.value(QStringLiteral("ExifIFD:DateTimeOriginal")), QStringLiteral("2020:01:02 10:11:12"));
    QCOMPARE(tags.value(QStringLiteral("IPTC:TimeCreated")), QStringLiteral("10:11:12+02:00"));
    // Written under XMP, read back under the specific group XMP-dc.
    QCOMPARE(tags.value(QStringLiteral("XMP-dc:Description")), QStringLiteral("50% = half"));
    QCOMPARE(tags.value(QStringLiteral("XMP-x:XMPToolkit")), QStringLiteral(" Adobe XMP Core 5.3\nline\\two  "));
    QVERIFY(!tags.contains(QStringLiteral("XMP-dc:Title")));
    // System tags come back too, with the blank in the file name kept.
    QCOMPARE(tags.value(QStringLiteral("System:FileName")), QStringLiteral("round trip.jpg"));

    const exif_tag_map bare = exiftool::read_tags(path, false, false);
    QCOMPARE(bare.value(QStringLiteral("DateTimeOriginal")), QStringLiteral("2020:01:02 10:11:12"));
    const exif_tag_map specific =
        exiftool::read_specific_tags(path, {QStringLiteral("TimeCreated"), QStringLiteral("FileName")});
    // Only the two tags asked for come back, under bare names.
    QCOMPARE(specific.keys(), QStringList({QStringLiteral("FileName"), QStringLiteral("TimeCreated")}));
}

void tst_exiftool_bridge::marker_in_a_folder_name_keeps_answers_apart()
{
    // The next request numbers: a probe takes one, then three reads follow.
    orv::exif_response* probe = exiftool::start_task(QString(), QStringLiteral("read"), "-ver\n");
    QVERIFY(probe->await(60000));
    // The dated file is the second read after the probe, so its answer belongs to command probe id
    // + 2.
    const int dated_id = probe->id + 2;
    delete probe;

    // The folder is named exactly like that command's ready marker, so the Directory line of its
    // answer holds the marker inside a line, which must not end the answer early.
    const QString folder = dir.filePath(QStringLiteral("{ready%1}").arg(dated_id));
    QVERIFY(QDir().mkpath(folder));
    const QString dated = folder + QStringLiteral("/dated.jpg");
    QVERIFY(test_files::write_jpeg(dated));
    const QString date = QStringLiteral("-ExifIFD:DateTimeOriginal=2019:07:05 14:03:59");
    QVERIFY(test_files::tag_write_error(dated, {date}).isEmpty());
    const QString before = jpeg(QStringLiteral("undated before.jpg"));
    const QString after = jpeg(QStringLiteral("undated after.jpg"));

    const QString original = QStringLiteral("ExifIFD:DateTimeOriginal");
    QVERIFY(!exiftool::read_tags(before, true, false).contains(original));
    const exif_tag_map tags = exiftool::read_tags(dated, true, false);
    QCOMPARE(tags.value(original), QStringLiteral("2019:07:05 14:03:59"));
    QCOMPARE(tags.value(QStringLiteral("System:Directory")), folder);
    // The read after it must get its own answer, not a leftover of the dated one.
    const exif_tag_map next = exiftool::read_tags(after, true, false);
    QVERIFY(!next.contains(original));
    QCOMPARE(next.value(QStringLiteral("System:FileName")), QStringLiteral("undated after.jpg"));
}

void tst_exiftool_bridge::failed_requests_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    // Text under an image name: the write fails, but a read still reports the file's system tags.
    QTest::newRow("text under a .jpg name") << QStringLiteral("text.jpg") << QByteArray("not an image\n");
    QTest::newRow("missing file") << QStringLiteral("missing.jpg") << QByteArray();
}

void tst_exiftool_bridge::failed_requests()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    const QString path = dir.filePath(name);
    // A null content means the file is not created at all.
    if (!content.isNull()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // Both rows fail the write: one file is no image, the other does not exist.
    QVERIFY(!exiftool::write_tags(path, {{QStringLiteral("XMP:Title"), QStringLiteral("x")}}));
    if (content.isNull())
        QVERIFY(exiftool::read_tags(path, true, false).isEmpty());
    else
        QCOMPARE(exiftool::read_tags(path, true, false).value(QStringLiteral("System:FileName")), name);
}

void tst_exiftool_bridge::partly_refused_write_fails_with_exiftools_words_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("words");
    const QString original = QStringLiteral("ExifIFD:DateTimeOriginal");
    QTest::newRow("month 00") << original << QStringLiteral("2020:00:01 10:00:00")
                              << QStringLiteral("Month '00' out of range");
    QTest::newRow("year 10000") << original << QStringLiteral("10000:01:01 10:00:00") << QStringLiteral("out of range");
    QTest::newRow("hour 25") << original << QStringLiteral("2020:01:01 25:00:00")
                             << QStringLiteral("Hour '25' out of range");
    QTest::newRow("invalid time") << QStringLiteral("IPTC:TimeCreated") << QStringLiteral("ab:cd")
                                  << QStringLiteral("Invalid time format");
    QTest::newRow("unknown tag") << QStringLiteral("XMP:NoSuchDate") << QStringLiteral("1")
                                 << QStringLiteral("not defined");
}

void tst_exiftool_bridge::partly_refused_write_fails_with_exiftools_words()
{
    QFETCH(QString, tag);
    QFETCH(QString, value);
    QFETCH(QString, words);
    const QString path = jpeg(QStringLiteral("partly.jpg"));
    QVERIFY(!path.isEmpty());
    const QByteArray before = test_files::bytes(path);
    // Prefilled so the checks show that the write sets the reason, and that it clears the reason
    // on success.
    QString reason = QStringLiteral("stale");
    // ExifTool writes the title into its new version, refuses the other tag
    // and still reports the file as created: the write failed, so the new
    // version is not put in place, and the file holds what it held.
    const exif_tag_map tags{{QStringLiteral("XMP:Title"), QStringLiteral("written")}, {tag, value}};
    QVERIFY(!exiftool::write_tags(path, tags, &reason));
    QVERIFY2(reason.contains(words), qPrintable(reason));
    QCOMPARE(test_files::bytes(path), before);

    // The warning belongs to that write alone.
    QVERIFY(exiftool::write_tags(path, {{QStringLiteral("XMP:Title"), QStringLiteral("again")}}, &reason));
    QCOMPARE(reason, QString());
}

void tst_exiftool_bridge::written_photo_keeps_its_inode_links_and_mode()
{
    // The new version goes into the photo's own inode: another hard link
    // sees it, and the mode stays.
    const QString path = jpeg(QStringLiteral("linked.jpg"));
    const QString link = dir.filePath(QStringLiteral("linked_too.jpg"));
    // A second hard link and an unusual mode: putting a new inode in the photo's place would cut
    // the link and could change the mode.
    QVERIFY(!path.isEmpty() && ::link(QFile::encodeName(path), QFile::encodeName(link)) == 0);
    QVERIFY(::chmod(QFile::encodeName(path).constData(), 0604) == 0);
    struct stat before = {};
    QVERIFY(::stat(QFile::encodeName(path).constData(), &before) == 0);

    QVERIFY(exiftool::write_tags(path, {{QStringLiteral("XMP:Title"), QStringLiteral("linked")}}));
    struct stat after = {};
    QVERIFY(::stat(QFile::encodeName(path).constData(), &after) == 0);
    // The same inode, link count and mode show the new content went into the existing file.
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_nlink, before.st_nlink);
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(exiftool::read_tags(link).value(QStringLiteral("XMP-dc:Title")), QStringLiteral("linked"));
    // Only the photo and its link remain, so no temporary file named after the photo is left
    // beside it.
    QStringList left = QDir(dir.path()).entryList({QStringLiteral("linked*")}, QDir::Files);
    left.sort();
    QCOMPARE(left, QStringList({QStringLiteral("linked.jpg"), QStringLiteral("linked_too.jpg")}));
}

void tst_exiftool_bridge::modification_date_is_set_as_written_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("written");
    QTest::addColumn<bool>("alone"); // without a tag of the file's contents
    QTest::addColumn<qint64>("seconds"); // since the epoch; -1: the time of the write
    QTest::addColumn<qint64>("nanoseconds");
    const QString key = QStringLiteral("System:FileModifyDate");
    // +01:00 means 02:04:05 UTC on 2020-01-02: 1577836800 for 2020-01-01, plus 86400, plus 7445,
    // gives 1577930645.
    QTest::newRow("to the nanosecond, with a zone")
        << key << QStringLiteral("2020:01:02 03:04:05.123456789+01:00") << false << qint64(1577930645)
        << qint64(123456789);
    // Z is UTC: 1577923200 + 11045 = 1577934245, and a tenth of a second is 100000000 ns.
    QTest::newRow("a tenth, in UTC") << key << QStringLiteral("2020:01:02 03:04:05.1Z") << false
                                     << qint64(1577934245) << qint64(100000000);
    // -0230 puts UTC at 05:34:05: 1577923200 + 20045 = 1577943245.
    QTest::newRow("whole seconds, west of UTC")
        << key << QStringLiteral("2020:01:02 03:04:05-0230") << false << qint64(1577943245) << qint64(0);
    QTest::newRow("raw value, as the undo writes it")
        << key + QLatin1Char('#') << QStringLiteral("2020:01:02 03:04:05.25+01:00") << false << qint64(1577930645)
        << qint64(250000000);
    // Only the date, with no tag of the file's contents beside it; half a second is kept as
    // 500000000 ns.
    QTest::newRow("the date alone") << key + QLatin1Char('#') << QStringLiteral("2020:01:02 03:04:05.5+01:00")
                                    << true << qint64(1577930645) << qint64(500000000);
    // No date sent: the modification time must only move past the old time set below.
    QTest::newRow("none: the time of the write") << QString() << QString() << false << qint64(-1) << qint64(0);
}

void tst_exiftool_bridge::modification_date_is_set_as_written()
{
    QFETCH(QString, key);
    QFETCH(QString, written);
    QFETCH(bool, alone);
    QFETCH(qint64, seconds);
    QFETCH(qint64, nanoseconds);
    const QString path = jpeg(QStringLiteral("dated.jpg"));
    QVERIFY(!path.isEmpty());
    // Access and modification times both go back to 1000000000 s, so a time set by the write can
    // be told apart from one left as it was.
    const struct timespec long_ago[2] = {{1000000000, 0}, {1000000000, 0}};
    QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), long_ago, 0) == 0);

    exif_tag_map tags;
    if (!alone)
        tags.insert(QStringLiteral("XMP:Title"), QStringLiteral("dated"));
    if (!key.isEmpty())
        tags.insert(key, written);
    QString reason;
    QVERIFY2(exiftool::write_tags(path, tags, &reason), qPrintable(reason));
    struct stat status = {};
    QVERIFY(::stat(QFile::encodeName(path).constData(), &status) == 0);
    if (seconds < 0) {
        QVERIFY(status.st_mtim.tv_sec > long_ago[1].tv_sec);
    } else {
        QCOMPARE(qint64(status.st_mtim.tv_sec), seconds);
        QCOMPARE(qint64(status.st_mtim.tv_nsec), nanoseconds);
    }
}

void tst_exiftool_bridge::someone_elses_temporary_file_is_neither_used_nor_removed()
{
    // Another ExifTool's half-made temporary file beside the photo is no
    // obstacle to the write, and not the bridge's to copy or remove.
    const QString path = jpeg(QStringLiteral("beside.jpg"));
    // Named as ExifTool names its temporary file, as the error text in write_problems_data shows.
    QFile older(path + QStringLiteral("_exiftool_tmp"));
    QVERIFY(older.open(QIODevice::WriteOnly) && older.write("half") == 4);
    older.close();
    QString reason;
    QVERIFY2(exiftool::write_tags(path, {{QStringLiteral("XMP:Title"), QStringLiteral("x")}}, &reason),
             qPrintable(reason));
    QCOMPARE(exiftool::read_tags(path).value(QStringLiteral("XMP-dc:Title")), QStringLiteral("x"));
    // The other file still holds its four bytes.
    QCOMPARE(test_files::bytes(older.fileName()), QByteArray("half"));
}

void tst_exiftool_bridge::write_problems_data()
{
    QTest::addColumn<QString>("errors");
    QTest::addColumn<QStringList>("problems");
    const QString month =
        QStringLiteral("Warning: Month '00' out of range 1..12 in ExifIFD:DateTimeOriginal (PrintConvInv)");
    QTest::newRow("nothing") << QString() << QStringList();
    // Only the line about a sent tag is a problem; "Nothing to do." is dropped.
    QTest::newRow("refused tag") << month + QStringLiteral("\nNothing to do.\n") << QStringList{month};
    // Matched against the sent IPTC:TimeCreated, although the message writes the name in lower
    // case.
    QTest::newRow("refused tag named without group")
        << QStringLiteral("Warning: Tag 'iptc:timecreated' is not defined\n")
        << QStringList{QStringLiteral("Warning: Tag 'iptc:timecreated' is not defined")};
    // An Error line counts as a problem even though it names no tag.
    QTest::newRow("error") << QStringLiteral("Error: Temporary file already exists: /a.jpg_exiftool_tmp\n")
                           << QStringList{QStringLiteral("Error: Temporary file already exists: /a.jpg_exiftool_tmp")};
    // Minor warnings, values written anyway, warnings about the file and warnings about a tag not
    // sent are not problems; the last row names XMP:DateTimeOriginalX, which contains a sent tag's
    // name.
    QTest::newRow("minor") << QStringLiteral("Warning: [minor] IPTC:TimeCreated exceeds length limit (truncated)\n")
                           << QStringList();
    QTest::newRow("written anyway")
        << QStringLiteral("Warning: String too short for IPTC:TimeCreated (written anyway)\n") << QStringList();
    QTest::newRow("about the file") << QStringLiteral("Warning: Unknown trailer with length 14\n") << QStringList();
    QTest::newRow("another tag") << QStringLiteral("Warning: Sorry, XMP:DateTimeOriginalX is not writable\n")
                                 << QStringList();
    // Nothing of the file's own metadata was written, whatever the summary says.
    const QString cannot_write =
        QStringLiteral("Warning: Can't yet write SD9 or SD10 X3F images - /pictures/DateTimeOriginal/a.jpg");
    QTest::newRow("format it cannot write yet") << cannot_write + QStringLiteral("\n") << QStringList{cannot_write};
    // ExifTool ends the messages about a file with " - FILE"; the folder is
    // named like a tag sent.
    QTest::newRow("tag name in the file's folder only")
        << QStringLiteral("Warning: Deleted bad IFD1 directory - /pictures/DateTimeOriginal/a.jpg\n") << QStringList();
    // The problem returned keeps the whole line, the file tail included.
    QTest::newRow("tag name in the message and the folder")
        << month + QStringLiteral(" - /pictures/DateTimeOriginal/a.jpg\n")
        << QStringList{month + QStringLiteral(" - /pictures/DateTimeOriginal/a.jpg")};
}

void tst_exiftool_bridge::write_problems()
{
    QFETCH(QString, errors);
    QFETCH(QStringList, problems);
    const exif_tag_map sent{{QStringLiteral("ExifIFD:DateTimeOriginal"), QStringLiteral("2020:00:01 10:00:00")},
                            {QStringLiteral("IPTC:TimeCreated"), QStringLiteral("10:00:00")}};
    // The file's path lets the trailing " - FILE" be told apart from the message.
    QCOMPARE(orv::exif_answer::write_problems(errors, sent, QStringLiteral("/pictures/DateTimeOriginal/a.jpg")),
             problems);
}

void tst_exiftool_bridge::warning_about_the_file_keeps_the_write()
{
    // The folder bears the name of the tag written; ExifTool's warning names
    // the file, folder and all, and still every tag is written.
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("ModifyDate")));
    const QString path = dir.filePath(QStringLiteral("ModifyDate/bad_thumbnail.jpg"));
    // The JPEG's IFD1 is damaged, so ExifTool warns about the file while it writes.
    QVERIFY(unusual_files::write_jpeg_with_bad_ifd1(path, {QStringLiteral("-IFD0:ModifyDate=2019:07:05 14:03:59")}));
    const exif_tag_map tags{{QStringLiteral("IFD0:ModifyDate"), QStringLiteral("2019:07:05 15:03:59")}};

    QString reason = QStringLiteral("stale");
    QStringList warnings{QStringLiteral("stale")};
    // write_tags_async starts the write and tags_written_by judges its answer, clearing the stale
    // reason and replacing the stale warnings.
    QVERIFY(exiftool::tags_written_by(exiftool::write_tags_async(path, tags), tags, &reason, &warnings));
    QCOMPARE(reason, QString());
    // The warning comes back without its "Warning: " prefix and without the " - FILE" tail.
    QCOMPARE(warnings, QStringList{QStringLiteral("Deleted bad IFD1 directory")});
    QCOMPARE(exiftool::read_tags(path, true, false).value(QStringLiteral("IFD0:ModifyDate")),
             QStringLiteral("2019:07:05 15:03:59"));
}

void tst_exiftool_bridge::write_that_changed_nothing_fails_data()
{
    QTest::addColumn<bool>("sd9_x3f"); // else a JPEG without XMP
    QTest::addColumn<orv::write_mode>("mode");
    QTest::addColumn<exif_tag_map>("tags");
    QTest::addColumn<QString>("words");
    const QString unchanged = QStringLiteral("left the file as it was");
    // existing_only with a tag the file lacks: there is nothing to update, so the write counts as
    // failed.
    QTest::newRow("tag the file lacks, adding forbidden")
        << false << orv::write_mode::existing_only << exif_tag_map{{QStringLiteral("XMP:Title"), QStringLiteral("x")}}
        << unchanged;
    // Deleting an absent tag also leaves the file unchanged.
    QTest::newRow("deleting a tag the file lacks")
        << false << orv::write_mode::create_missing << exif_tag_map{{QStringLiteral("XMP:Title"), QString()}}
        << unchanged;
    // A format ExifTool cannot yet write: the modification date sent with it must not be applied
    // either.
    QTest::newRow("X3F of an SD9")
        << true << orv::write_mode::create_missing
        << exif_tag_map{{QStringLiteral("ExifIFD:DateTimeOriginal"), QStringLiteral("2019:07:05 15:03:59")},
                        {QStringLiteral("System:FileModifyDate"), QStringLiteral("2019:07:05 15:03:59+02:00")}}
        << QStringLiteral("Can't yet write SD9 or SD10 X3F images");
}

void tst_exiftool_bridge::write_that_changed_nothing_fails()
{
    QFETCH(bool, sd9_x3f);
    QFETCH(orv::write_mode, mode);
    QFETCH(exif_tag_map, tags);
    QFETCH(QString, words);
    const QString path = sd9_x3f ? dir.filePath(QStringLiteral("sd9.x3f")) : jpeg(QStringLiteral("unchanged.jpg"));
    QVERIFY(sd9_x3f ? unusual_files::write_sd9_x3f(path) : !path.isEmpty());
    const QByteArray before = test_files::bytes(path);
    const qint64 modified_before = test_files::modification_time_ns(path);

    QString reason;
    QVERIFY(!exiftool::write_tags(path, tags, &reason, mode));
    QVERIFY2(reason.contains(words), qPrintable(reason));
    QCOMPARE(test_files::bytes(path), before);
    // Not even its modification time changes: the file is listed as not
    // written, so no undo would give the time back.
    QCOMPARE(test_files::modification_time_ns(path), modified_before);
    // No temporary file matching the pattern is left in the folder.
    QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("*.datewell-*")}, QDir::Files), QStringList());
}

void tst_exiftool_bridge::unchanged_file_counts_as_not_written_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("unchanged");
    QTest::newRow("updated") << QStringLiteral("    1 image files updated\n") << false;
    QTest::newRow("none updated, one unchanged")
        << QStringLiteral("    0 image files updated\n    1 image files unchanged\n") << true;
    QTest::newRow("none updated") << QStringLiteral("    0 image files updated\n") << true;
    QTest::newRow("one created") << QStringLiteral("    1 image files created\n") << false;
    QTest::newRow("copied to its new version unchanged") << QStringLiteral("    1 image files copied\n") << true;
    QTest::newRow("failed") << QStringLiteral("    0 image files updated\n    1 files weren't updated due to errors\n")
                            << true;
    // Having no summary at all is not taken as unchanged.
    QTest::newRow("no summary") << QString() << false;
}

void tst_exiftool_bridge::unchanged_file_counts_as_not_written()
{
    QFETCH(QString, answer);
    QFETCH(bool, unchanged);
    QCOMPARE(orv::exif_answer::reports_unchanged_file(answer), unchanged);
}

void tst_exiftool_bridge::file_name_cannot_inject_arguments_data()
{
    QTest::addColumn<QString>("suffix");
    // Sent as plain lines, the part after the line feed would become an option that deletes all
    // tags.
    QTest::newRow("line feed with an option") << QStringLiteral("\n-all=");
    // Here it would become a second file to write.
    QTest::newRow("line feed with another file") << QStringLiteral("\n") + dir.filePath(QStringLiteral("other.jpg"));
    QTest::newRow("trailing carriage return") << QStringLiteral("\r");
}

void tst_exiftool_bridge::file_name_cannot_inject_arguments()
{
    QFETCH(QString, suffix);
    const QStringList victim_tags{QStringLiteral("-Artist=victim"), QStringLiteral("-XMP:Title=kept")};
    const QString victim = jpeg(QStringLiteral("victim.jpg"), victim_tags);
    const QString other = jpeg(QStringLiteral("other.jpg"), victim_tags);
    // For line-feed suffixes the name is built on the victim's path and the file is created below;
    // for the carriage return, jpeg creates it directly.
    const QString tricky = suffix.startsWith(QLatin1Char('\n')) ? victim + suffix : jpeg(QStringLiteral("victim.jpg") + suffix);
    QVERIFY(!victim.isEmpty() && !other.isEmpty());
    if (suffix.startsWith(QLatin1Char('\n'))) {
        // A file whose name holds the line feed (and the rest) in a folder
        // named like the victim's path.
        QVERIFY(QDir().mkpath(QFileInfo(tricky).path()));
        QVERIFY(test_files::write_jpeg(tricky));
    }
    QVERIFY(!tricky.isEmpty());

    QVERIFY(exiftool::write_tags(tricky, {{QStringLiteral("XMP:Title"), QStringLiteral("written")}}));

    QCOMPARE(exiftool::read_tags(tricky, true, false).value(QStringLiteral("XMP-dc:Title")), QStringLiteral("written"));
    // Both files the name imitates keep their artist and title.
    for (const QString& untouched : {victim, other}) {
        const exif_tag_map tags = exiftool::read_tags(untouched, true, false);
        QCOMPARE(tags.value(QStringLiteral("IFD0:Artist")), QStringLiteral("victim"));
        QCOMPARE(tags.value(QStringLiteral("XMP-dc:Title")), QStringLiteral("kept"));
    }
}

void tst_exiftool_bridge::unsendable_argument_fails_without_writing()
{
    const QString victim = jpeg(QStringLiteral("money.jpg"), {QStringLiteral("-XMP:Title=kept")});
    // ExifTool's escaped lines cannot carry "$" or "@" unchanged.
    QVERIFY(!exiftool::write_tags(victim + QStringLiteral("\n-all="), {{QStringLiteral("XMP:Title"), QStringLiteral("$")}}));
    // The line feed forces the escaped form, and the dollar then makes the value unsendable, as
    // the argument_lines rows show.
    QVERIFY(!exiftool::write_tags(victim, {{QStringLiteral("XMP:Title"), QStringLiteral("a\n$HOME")}}));
    // A name with a line feed and no such file gives an empty read.
    QVERIFY(exiftool::read_tags(victim + QStringLiteral("\nx"), true, false).isEmpty());
    // Later requests are still in step with their answers.
    QCOMPARE(exiftool::read_tags(victim, true, false).value(QStringLiteral("XMP-dc:Title")), QStringLiteral("kept"));
}

void tst_exiftool_bridge::undecodable_name_is_refused()
{
    // "bad\xff.jpg" on disk, which Qt reads as "bad\uFFFD.jpg"; that name,
    // sent as UTF-8, is its twin "bad\xEF\xBF\xBD.jpg".
    const QString twin = jpeg(QStringLiteral("bad\uFFFD.jpg"), {QStringLiteral("-XMP:Title=twin")});
    QVERIFY(!twin.isEmpty());
    const QByteArray undecodable_bytes = QFile::encodeName(dir.path()) + "/bad\xff.jpg";
    {
        QFile source(twin);
        QVERIFY(source.open(QIODevice::ReadOnly));
        // Written with the C library, so the raw byte name reaches the file system unchanged.
        std::FILE* target = std::fopen(undecodable_bytes.constData(), "wb");
        QVERIFY(target);
        const QByteArray content = source.readAll();
        std::fwrite(content.constData(), 1, size_t(content.size()), target);
        std::fclose(target);
    }
    const QString undecodable = QFile::decodeName(undecodable_bytes);
    // Decoding the raw name gives exactly the twin's name, so sending it would address the twin.
    QCOMPARE(undecodable, twin);
    QVERIFY(!exiftool::addressable(undecodable));
    // A name that is valid Unicode is addressable even though no such file exists.
    QVERIFY(exiftool::addressable(dir.filePath(QStringLiteral("Ünïcødé 写真.jpg"))));

    QString reason;
    QVERIFY(!exiftool::write_tags(undecodable, {{QStringLiteral("XMP:Title"), QStringLiteral("written")}}, &reason));
    QVERIFY(!reason.isEmpty());
    QVERIFY(exiftool::read_tags(undecodable, true, false).isEmpty());

    // The twin was not written in its place.
    QCOMPARE(exiftool_reader::value(twin, QStringLiteral("XMP:Title")), QStringLiteral("twin"));
}

void tst_exiftool_bridge::write_to_a_directory_is_refused()
{
    const QString folder = dir.filePath(QStringLiteral("folder"));
    QVERIFY(QDir().mkpath(folder));
    const QString inside = jpeg(QStringLiteral("folder/inside.jpg"), {QStringLiteral("-XMP:Title=kept")});
    QVERIFY(!inside.isEmpty());
    QString reason;
    // The directory is refused with a reason, and the file inside keeps its title.
    QVERIFY(!exiftool::write_tags(folder, {{QStringLiteral("XMP:Title"), QStringLiteral("written")}}, &reason));
    QVERIFY(reason.contains(QStringLiteral("not a regular file")));
    QCOMPARE(exiftool::read_tags(inside, true, false).value(QStringLiteral("XMP-dc:Title")), QStringLiteral("kept"));
}

void tst_exiftool_bridge::argument_lines_data()
{
    using lines = std::optional<QByteArray>;
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<lines>("expected");
    // Plain arguments go out one per line.
    QTest::newRow("plain") << QStringList{QStringLiteral("-G1"), QStringLiteral("/a/b c.jpg")}
                           << lines("-G1\n/a/b c.jpg\n");
    QTest::newRow("assignment") << QStringList{QStringLiteral("-IPTC:DateCreated=2020:01:02")}
                                << lines("-IPTC:DateCreated=2020:01:02\n");
    // Dollar and at pass unchanged in a plain line.
    QTest::newRow("dollar and at in a plain line") << QStringList{QStringLiteral("/a/$x@y.jpg")}
                                                   << lines("/a/$x@y.jpg\n");
    // Anything a plain line cannot carry takes the #[CSTR] form with C escapes, here \n for the
    // line feed.
    QTest::newRow("line feed") << QStringList{QStringLiteral("/a\n-all=")} << lines("#[CSTR]/a\\n-all=\n");
    // The backslash is doubled, the quote gets a backslash before it and the carriage return
    // becomes \r.
    QTest::newRow("carriage return, backslash, quote")
        << QStringList{QStringLiteral("/a\\\"b\r")} << lines("#[CSTR]/a\\\\\\\"b\\r\n");
    // A leading space or hash, a space after the equals sign and an empty argument also take the
    // escaped form.
    QTest::newRow("leading space") << QStringList{QStringLiteral(" a.jpg")} << lines("#[CSTR] a.jpg\n");
    QTest::newRow("leading hash") << QStringList{QStringLiteral("#a.jpg")} << lines("#[CSTR]#a.jpg\n");
    QTest::newRow("space after =") << QStringList{QStringLiteral("-XMP:Title= x")} << lines("#[CSTR]-XMP:Title= x\n");
    QTest::newRow("empty") << QStringList{QString()} << lines("#[CSTR]\n");
    // A NUL byte anywhere makes the whole command unsendable, even the good argument before it.
    QTest::newRow("nul byte") << QStringList{QStringLiteral("ok"), QString(QChar(0))} << lines();
    // A dollar or an at sign together with a character that forces escaping cannot be sent.
    QTest::newRow("dollar with line feed") << QStringList{QStringLiteral("$\n")} << lines();
    QTest::newRow("at with line feed") << QStringList{QStringLiteral("@\n")} << lines();
}

void tst_exiftool_bridge::argument_lines()
{
    QFETCH(QStringList, arguments);
    QFETCH(std::optional<QByteArray>, expected);
    QCOMPARE(orv::exiftool_arguments::encode(arguments), expected);
}

void tst_exiftool_bridge::answer_parsing_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<exif_tag_map>("tags");
    QTest::newRow("two tags") << QStringLiteral("-ExifIFD:DateTimeOriginal=2020:01:02 10:11:12\n"
                                                "-IPTC:TimeCreated=10:11:12+02:00\n")
                              << exif_tag_map{{QStringLiteral("ExifIFD:DateTimeOriginal"), QStringLiteral("2020:01:02 10:11:12")},
                                              {QStringLiteral("IPTC:TimeCreated"), QStringLiteral("10:11:12+02:00")}};
    // Only the first equals sign splits the name from the value.
    QTest::newRow("further = belong to the value") << QStringLiteral("-XMP:Title=a=b\n")
                                                   << exif_tag_map{{QStringLiteral("XMP:Title"), QStringLiteral("a=b")}};
    // Lines without an equals sign, and empty lines, are skipped.
    QTest::newRow("lines without = and empty lines") << QStringLiteral("\n\nno tag\n-A=1\n\n")
                                                     << exif_tag_map{{QStringLiteral("A"), QStringLiteral("1")}};
    // The line's end is framing; the value's own blanks are the tag's.
    QTest::newRow("blanks of the value, carriage return of the line")
        << QStringLiteral("- A \t= x y \r\n") << exif_tag_map{{QStringLiteral("A"), QStringLiteral(" x y ")}};
    // \xHH takes two hex digits and \x00 is dropped; an unknown escape such as \q keeps its
    // letter, and an incomplete \x4 or a final backslash stays as written.
    QTest::newRow("escapes")
        << QStringLiteral("-A=1\\n2\\r3\\t4\\\\5\\x016\\x7f7\\x00\\q\n-B=a\\x4\n-C=end\\")
        << exif_tag_map{{QStringLiteral("A"), QStringLiteral("1\n2\r3\t4\\5\x01" "6\x7f" "7q")},
                        {QStringLiteral("B"), QStringLiteral("a\\x4")},
                        {QStringLiteral("C"), QStringLiteral("end\\")}};
    // A repeated name keeps its last value.
    QTest::newRow("last of a name wins") << QStringLiteral("-A=1\n-A=2\n")
                                         << exif_tag_map{{QStringLiteral("A"), QStringLiteral("2")}};
    QTest::newRow("empty value") << QStringLiteral("-A=\n") << exif_tag_map{{QStringLiteral("A"), QString()}};
    QTest::newRow("empty answer") << QString() << exif_tag_map();
}

void tst_exiftool_bridge::answer_parsing()
{
    QFETCH(QString, answer);
    QFETCH(exif_tag_map, tags);
    QCOMPARE(orv::exif_answer::parse_tags(answer), tags);
}

void tst_exiftool_bridge::start_failure_is_named_data()
{
    QTest::addColumn<bool>("with_script");
    QTest::addColumn<QString>("failure");
    QTest::newRow("no exiftool") << false << QStringLiteral("ExifTool was not found");
    QTest::newRow("no perl") << true << QStringLiteral("The program \"perl\" could not be started");
}

void tst_exiftool_bridge::start_failure_is_named()
{
    QFETCH(bool, with_script);
    QFETCH(QString, failure);
    // A search path that holds neither perl nor, unless asked, an exiftool.
    QTemporaryDir bin;
    QVERIFY(bin.isValid());
    // An empty file marked executable, named exiftool: it is found on the search path, but
    // starting it needs perl, which the path lacks, as the expected failure shows.
    if (with_script) {
        QFile script(bin.filePath(QStringLiteral("exiftool")));
        QVERIFY(script.open(QIODevice::WriteOnly));
        QVERIFY(script.setPermissions(script.permissions() | QFileDevice::ExeOwner));
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PATH"), bin.path());
    // The helper runs in its own process, so the changed PATH affects only that process.
    const test_support::child_result result = test_support::run_program(
        test_support::helper_path(QStringLiteral("helper_exiftool_start_failure")), {jpeg(QStringLiteral("start.jpg"))},
        environment);
    QVERIFY2(!result.crashed_or_failed(), qPrintable(result.stderr_text()));
    const QStringList lines = result.stdout_lines();
    // The first line must report nothing read or written; the second must begin with the expected
    // start failure.
    QCOMPARE(lines.value(0), QStringLiteral("read=0 written=0"));
    QVERIFY2(lines.value(1).startsWith(QStringLiteral("start_failure=") + failure), qPrintable(lines.value(1)));
}

void tst_exiftool_bridge::quit_hook_stops_the_worker_data()
{
    QTest::addColumn<QString>("mode");
    QTest::newRow("event loop quits") << QStringLiteral("quit");
    QTest::newRow("no event loop ran") << QStringLiteral("exit");
}

void tst_exiftool_bridge::quit_hook_stops_the_worker()
{
    QFETCH(QString, mode);
    const QString path = jpeg(QStringLiteral("quit.jpg"));
    // The helper gets the mode and the photo; its output must hold the read's file name and the
    // worker's shutdown report.
    const test_support::child_result result = test_support::run_helper(QStringLiteral("helper_exiftool_quit"), {mode, path});
    QVERIFY2(!result.crashed_or_failed(), qPrintable(result.stdout_text() + result.stderr_text()));
    QVERIFY(result.stdout_text().contains(QStringLiteral("FileName=quit.jpg")));
    QVERIFY2(result.stdout_text().contains(QStringLiteral("Worker shutdown: Ok")), qPrintable(result.stdout_text()));
}

QTEST_GUILESS_MAIN(tst_exiftool_bridge)
#include "tst_exiftool_bridge.moc"
