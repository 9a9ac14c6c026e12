// Datewell's own copy of a new version over a photo, watched on a FUSE
// pass-through that the test makes (tests/support/unanswering_disk.py): the
// order of the calls that reach the disk, a disk whose link() answers
// "read-only", another program that writes the photo while the copy waits
// for the disk, a Datewell killed after its copy, before it set the photo's
// date, a photo moved away just after the copy (on a plain disk, at the
// moment Datewell goes on to its date), and a disk that fails a step after
// the copy (the flush of the photo, the removal of the kept copy). Real
// ExifTool, real files.

#include "exiftool/exiftool.h"
#include "photo_write/file_identity.h"
#include "photo_write/read_precheck.h"
#include "photo_write/write_phase.h"
#include "support/child_process.h"
#include "support/test_files.h"
#include "support/unanswering_disk.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <signal.h>

#include <vector>

using orv::exiftool;

namespace {

const QString date_tag = QStringLiteral("IPTC:DateCreated");
const QString new_date = QStringLiteral("2021:03:04");
const exif_tag_map new_tags{{date_tag, new_date}};
// With the file's modification date, as a fix sends it.
const exif_tag_map dated_tags{{date_tag, new_date},
                              {QStringLiteral("System:FileModifyDate"), QStringLiteral("2021:03:04 05:06:07+00:00")}};
const qint64 new_time_ns = QDateTime(QDate(2021, 3, 4), QTime(5, 6, 7), Qt::UTC).toSecsSinceEpoch() * 1000000000LL;

// A JPEG "photo.jpg" made on `disk`, by its path through the disk; empty
// when it could not be made.
QString photo_on(const test_support::unanswering_disk& disk)
{
    const QString name = QStringLiteral("photo.jpg");
    return test_files::write_jpeg(disk.backing_path(name)) ? disk.mounted_path(name) : QString();
}

} // namespace

class tst_exiftool_copy_on_disk : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void new_version_is_on_the_disk_before_the_photo_is_overwritten();
    void disk_whose_link_answers_read_only_is_written();
    void photo_written_by_another_program_during_the_copy();
    void datewell_killed_before_it_set_the_date();
    void photo_moved_away_before_its_date_is_set();
    void written_photo_whose_last_step_fails_data();
    void written_photo_whose_last_step_fails();
};

void tst_exiftool_copy_on_disk::cleanup()
{
    exiftool::shutdown();
}

void tst_exiftool_copy_on_disk::new_version_is_on_the_disk_before_the_photo_is_overwritten()
{
    test_support::unanswering_disk::options options;
    options.log_calls = true;
    test_support::unanswering_disk disk(options);
    if (!disk.why_not().isEmpty())
        QSKIP(qPrintable(disk.why_not()));
    // Several photos, all queued at once: ExifTool writes the next ones while
    // those before are put in place.
    const QStringList names{"photo0.jpg", "photo1.jpg", "photo2.jpg", "photo3.jpg", "photo4.jpg", "photo5.jpg"};
    std::vector<orv::owned_response> writes;
    for (const QString& name : names) {
        QVERIFY(test_files::write_jpeg(disk.backing_path(name)));
        writes.push_back(exiftool::write_tags_async(disk.mounted_path(name), new_tags));
    }
    for (size_t i = 0; i < writes.size(); ++i) {
        QString reason;
        QVERIFY2(exiftool::tags_written_by(std::move(writes[i]), new_tags, &reason), qPrintable(reason));
        QCOMPARE(exiftool::read_tags(disk.mounted_path(names.at(int(i)))).value(date_tag), new_date);
    }

    // A power cut at any moment leaves each photo's old bytes, its new ones,
    // or a complete new version on the disk under its kept copy's name: that
    // version and its name are flushed before the first byte of the photo
    // is overwritten, and the photo before the version goes.
    const QStringList calls = disk.calls();
    const QString all = calls.join(QLatin1Char('\n'));
    for (const QString& name : names) {
        const QString photo = QLatin1Char('/') + name;
        const QString told = name + QLatin1Char('\n') + all;
        const int overwritten = calls.indexOf(QStringLiteral("write ") + photo);
        QVERIFY2(overwritten >= 0, qPrintable(told));
        // The kept copy's name is made by a rename or a link from the new
        // version.
        int named = -1;
        QString made;
        QString kept;
        for (int i = 0; i < calls.size() && named < 0; ++i) {
            const QStringList words = calls.at(i).split(QLatin1Char(' '));
            if (words.size() != 3
                || (words.first() != QLatin1String("rename") && words.first() != QLatin1String("link")))
                continue;
            for (const int k : {1, 2}) {
                if (words.at(k).startsWith(photo + QStringLiteral(".datewell-new-"))) {
                    named = i;
                    kept = words.at(k);
                    made = words.at(3 - k);
                }
            }
        }
        QVERIFY2(named >= 0 && named < overwritten && !made.isEmpty(), qPrintable(told));
        QVERIFY2(calls.mid(0, named).contains(QStringLiteral("fsync ") + made), qPrintable(told));
        const int name_flushed = calls.indexOf(QStringLiteral("fsyncdir /"), named);
        QVERIFY2(name_flushed > named && name_flushed < overwritten, qPrintable(told));

        const int last_written = calls.lastIndexOf(QStringLiteral("write ") + photo);
        const int removed = calls.indexOf(QStringLiteral("unlink ") + kept, last_written);
        QVERIFY2(removed > last_written, qPrintable(told));
        const int photo_flushed = calls.indexOf(QStringLiteral("fsync ") + photo, last_written);
        QVERIFY2(photo_flushed > last_written && photo_flushed < removed, qPrintable(told));
    }
}

void tst_exiftool_copy_on_disk::disk_whose_link_answers_read_only_is_written()
{
    // The no-replace rename knows no link there; the rename that follows
    // answers for the disk.
    test_support::unanswering_disk::options options;
    options.link_read_only = true;
    test_support::unanswering_disk disk(options);
    if (!disk.why_not().isEmpty())
        QSKIP(qPrintable(disk.why_not()));
    const QString photo = photo_on(disk);
    QVERIFY(!photo.isEmpty());

    QString reason;
    QVERIFY2(exiftool::write_tags(photo, new_tags, &reason), qPrintable(reason));
    QCOMPARE(exiftool::read_tags(photo).value(date_tag), new_date);
    QCOMPARE(test_files::kept_copies_of(photo), QStringList());
}

void tst_exiftool_copy_on_disk::photo_written_by_another_program_during_the_copy()
{
    test_support::unanswering_disk disk;
    if (!disk.why_not().isEmpty())
        QSKIP(qPrintable(disk.why_not()));
    const QString backing = disk.backing_path(QStringLiteral("photo.jpg"));
    QVERIFY(test_files::write_jpeg(backing));
    const QString photo = disk.mounted_path(QStringLiteral("photo.jpg"));
    const qint64 old_size = QFileInfo(backing).size();

    // The copy's first write waits for the disk; meanwhile another program
    // appends to the photo, past its disk's back.
    disk.stop_answering_from_write_to(QStringLiteral("/photo.jpg"));
    orv::owned_response write = exiftool::write_tags_async(photo, new_tags);
    QTRY_VERIFY_WITH_TIMEOUT(disk.holding(), 30000);
    {
        QFile file(backing);
        QVERIFY(file.open(QIODevice::Append));
        QVERIFY(file.write(QByteArray(200000, 'x')) == 200000);
    }
    disk.answer_again();

    // The photo holds neither version: it is not written, and its complete
    // new version stays, named.
    QString reason;
    QVERIFY(!exiftool::tags_written_by(std::move(write), new_tags, &reason));
    const QStringList kept_copies = test_files::kept_copies_of(photo);
    QCOMPARE(kept_copies.size(), 1);
    const QString kept = kept_copies.first();
    QVERIFY2(reason.contains(QStringLiteral("changed by another program")) && reason.contains(kept),
             qPrintable(reason));
    QCOMPARE(QFileInfo(photo).size(), old_size + 200000);
    QVERIFY(test_files::bytes(kept).size() != old_size);
}

void tst_exiftool_copy_on_disk::datewell_killed_before_it_set_the_date()
{
    test_support::unanswering_disk disk;
    if (!disk.why_not().isEmpty())
        QSKIP(qPrintable(disk.why_not()));
    const QString photo = photo_on(disk);
    QVERIFY(!photo.isEmpty());

    // Datewell has copied the new version over the photo and waits for the
    // disk to set its date when it is killed.
    disk.stop_answering_from_call(QStringLiteral("utimens"), QStringLiteral("/photo.jpg"));
    QProcess datewell;
    datewell.start(test_support::helper_path(QStringLiteral("helper_write_until_killed")),
                   {photo, QStringLiteral("2021:03:04 05:06:07+00:00")});
    QVERIFY(datewell.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(disk.holding(), 30000);
    QVERIFY(::kill(pid_t(datewell.processId()), SIGKILL) == 0);
    disk.drop_held_calls();
    QVERIFY(datewell.waitForFinished());
    const QStringList kept_copies = test_files::kept_copies_of(photo);
    QCOMPARE(kept_copies.size(), 1);
    const QString kept = kept_copies.first();
    QCOMPARE(test_files::bytes(photo), test_files::bytes(kept));
    // The kept copy carries the date the write was to give the photo.
    QCOMPARE(test_files::modification_time_ns(kept), new_time_ns);
    QVERIFY(test_files::modification_time_ns(photo) != new_time_ns);

    // The next read gives the photo the date the write had for it, then
    // removes the kept copy, and says so.
    orv::read_precheck found;
    const exif_tag_map tags = exiftool::tags_read_by(exiftool::read_tags_async(photo, true), &found);
    QCOMPARE(tags.value(date_tag), new_date);
    QVERIFY2(found.refusal.isEmpty(), qPrintable(found.refusal));
    QCOMPARE(test_files::modification_time_ns(photo), new_time_ns);
    QVERIFY(!QFileInfo::exists(kept));
    QString notes;
    for (const orv::leftover_note& note : found.notes) {
        if (note.belongs_to == photo)
            notes += note.text;
    }
    QVERIFY2(notes.contains(QStringLiteral("modification date")) && notes.contains(kept), qPrintable(notes));
    // Nothing of Datewell's is left beside the photo.
    QCOMPARE(QDir(disk.backing_path(QString()))
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("photo.jpg")});
}

// Another program moves the photo away just after Datewell copied its new
// version over it, and puts another file under its name.
struct moved_away
{
    static QString photo;
    static QString moved;
    static QString other;
    static qint64 other_time; // of the file put under the photo's name

    static void at_step(orv::write_phase::step reached)
    {
        if (reached != orv::write_phase::setting_dates)
            return;
        QFile::rename(photo, moved);
        QFile::copy(other, photo);
        other_time = test_files::modification_time_ns(photo);
    }
};
QString moved_away::photo;
QString moved_away::moved;
QString moved_away::other;
qint64 moved_away::other_time = -1;

void tst_exiftool_copy_on_disk::photo_moved_away_before_its_date_is_set()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    moved_away::photo = dir.filePath(QStringLiteral("photo.jpg"));
    moved_away::moved = dir.filePath(QStringLiteral("moved.jpg"));
    moved_away::other = dir.filePath(QStringLiteral("other.png"));
    QVERIFY(test_files::write_jpeg(moved_away::photo));
    QVERIFY(test_files::make_media(moved_away::other, QStringLiteral("png")));

    orv::write_phase::watch_steps(&moved_away::at_step);
    const auto stop_watching = qScopeGuard([] { orv::write_phase::watch_steps(nullptr); });
    QString reason;
    QVERIFY2(exiftool::write_tags(moved_away::photo, dated_tags, &reason), qPrintable(reason));

    // The file that was written gets its date; the one now under its name
    // keeps its own.
    QCOMPARE(test_files::bytes(moved_away::photo), test_files::bytes(moved_away::other));
    QVERIFY(moved_away::other_time > 0);
    QCOMPARE(test_files::modification_time_ns(moved_away::photo), moved_away::other_time);
    QCOMPARE(exiftool::read_tags(moved_away::moved).value(date_tag), new_date);
    QCOMPARE(test_files::modification_time_ns(moved_away::moved), new_time_ns);
    QCOMPARE(test_files::kept_copies_of(moved_away::photo), QStringList());
}

void tst_exiftool_copy_on_disk::written_photo_whose_last_step_fails_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("warned");
    QTest::newRow("flush of the photo fails") << "fsync"
                                              << "/photo.jpg"
                                              << "EIO"
                                              << "answered with an error";
    QTest::newRow("kept copy cannot be removed") << "unlink"
                                                 << "/photo.jpg.datewell-new*"
                                                 << "EACCES"
                                                 << "could not remove";
}

void tst_exiftool_copy_on_disk::written_photo_whose_last_step_fails()
{
    QFETCH(QString, call);
    QFETCH(QString, pattern);
    QFETCH(QString, error);
    QFETCH(QString, warned);
    test_support::unanswering_disk disk;
    if (!disk.why_not().isEmpty())
        QSKIP(qPrintable(disk.why_not()));
    const QString photo = photo_on(disk);
    QVERIFY(!photo.isEmpty());

    // The photo holds its new version and dates: it counts as written, with
    // its undo, and the user is told of the copy that stays beside it.
    disk.fail_calls(call, pattern, error);
    QString reason;
    QStringList warnings;
    std::optional<orv::file_identity> written;
    QVERIFY2(exiftool::tags_written_by(exiftool::write_tags_async(photo, dated_tags), dated_tags, &reason, &warnings,
                                       &written),
             qPrintable(reason));
    QVERIFY(written);
    const QStringList kept_copies = test_files::kept_copies_of(photo);
    QCOMPARE(kept_copies.size(), 1);
    const QString kept = kept_copies.first();
    QCOMPARE(test_files::bytes(kept), test_files::bytes(photo));
    const QString told = warnings.join(QLatin1Char('\n'));
    QVERIFY2(told.contains(warned) && told.contains(kept), qPrintable(told));
    QCOMPARE(exiftool::read_tags(photo).value(date_tag), new_date);
    QCOMPARE(test_files::modification_time_ns(photo), new_time_ns);

    // The next load takes the copy for what it is, not for a sign of damage.
    orv::read_precheck found;
    QCOMPARE(exiftool::tags_read_by(exiftool::read_tags_async(photo, true), &found).value(date_tag), new_date);
    QVERIFY2(found.refusal.isEmpty(), qPrintable(found.refusal));
    disk.stop_failing();
    QCOMPARE(exiftool::tags_read_by(exiftool::read_tags_async(photo, true), &found).value(date_tag), new_date);
    QVERIFY2(found.refusal.isEmpty(), qPrintable(found.refusal));
    QCOMPARE(test_files::kept_copies_of(photo), QStringList());
    QCOMPARE(test_files::modification_time_ns(photo), new_time_ns);
}

QTEST_GUILESS_MAIN(tst_exiftool_copy_on_disk)

#include "tst_exiftool_copy_on_disk.moc"
