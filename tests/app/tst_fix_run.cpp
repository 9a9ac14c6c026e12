// The fix and undo loops on their own, without the window: real files,
// written and restored by the real ExifTool.
#include "app/exif_cache.h"
#include "app/fix_run.h"
#include "app/table_data_model.h"
#include "app/table_row.h"
#include "app/working_through_files.h"
#include "exiftool/exiftool.h"
#include "support/hung_exiftool.h"
#include "support/test_files.h"
#include "support/unusual_files.h"

#include <QProgressDialog>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// load_photos gives every photo this DateTimeOriginal; with the one-hour offset it sets, a fix
// should turn it into fixed_time, and an undo should bring it back.
const QString original_time = QStringLiteral("2019:07:05 14:03:59");
const QString fixed_time = QStringLiteral("2019:07:05 15:03:59"); // one hour later

// Reads the file afresh through ExifTool on each call, so the test sees what is on disk rather
// than what the table holds.
QString recording_time_in(const QString& path)
{
    return orv::exiftool::read_tags(path).value(QStringLiteral("ExifIFD:DateTimeOriginal"));
}

// Keeps the report's order, so comparing with an ordered list also checks the order of the
// failures.
QStringList paths_of(const failed_files& files)
{
    QStringList paths;
    for (const failed_file& file : files)
        paths << file.path;
    return paths;
}

} // namespace

class tst_fix_run : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each test: each test starts from a new table of five freshly written photos and
    // empty undo maps.
    void init();
    void cleanup();
    void cleanupTestCase();
    void fix_reports_failed_rows_in_row_order();
    void undo_restores_the_files_still_the_same();
    void undo_reports_exiftools_warnings();
    void file_changed_while_its_write_waits_is_left_alone();

private:
    // Photos a.jpg to e.jpg with the original recording time, in the table.
    void load_photos();
    // Runs one fix over the whole table, recording into undo_map and identities so that a later
    // undo and the checks can read them.
    fix_report fix();

    // Lives as long as the test object, so every test writes into the same directory; cleanup
    // removes the photos one by one.
    QTemporaryDir dir;
    QStringList photos;
    std::unique_ptr<table_data_model> model;
    QWidget drop_area;
    QProgressDialog progress;
    // Filled by a fix with each written file's old tag values, and emptied by an undo.
    undo_information undo_map;
    // Paired with undo_map: for each written file, what the file was right after the fix.
    undo_identity_map identities;
};

void tst_fix_run::init()
{
    photos.clear();
    undo_map.clear();
    identities.clear();
    model = std::make_unique<table_data_model>();
    // The maps and photos are cleared first because load_photos appends to photos.
    load_photos();
}

void tst_fix_run::cleanup()
{
    model.reset();
    // Each test writes a.jpg to e.jpg again at the same paths, so nothing read for these paths
    // carries over.
    exif_cache::instance()->clear();
    for (const QString& photo : qAsConst(photos))
        QFile::remove(photo);
}

void tst_fix_run::cleanupTestCase()
{
    orv::exiftool::shutdown(false);
}

void tst_fix_run::load_photos()
{
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg"}) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QVERIFY(test_files::write_jpeg(path));
        const QString said =
            test_files::tag_write_error(path, {QStringLiteral("-ExifIFD:DateTimeOriginal=") + original_time});
        // tag_write_error gives an empty text on success and ExifTool's message otherwise, which
        // then becomes the failure text.
        QVERIFY2(said.isEmpty(), qPrintable(said));
        photos << path;
    }
    model->add_files(photos);
    // With these arguments, a fix moves 14:03:59 to 15:03:59, as fixed_time expects.
    model->datetime_offset_changed(0, 0, 0, 1, 0, 0, false, 0.0);
}

fix_report tst_fix_run::fix()
{
    const working_through_files work(&drop_area);
    return fix_run(progress, work, undo_map, identities).write_new_times(*model);
}

void tst_fix_run::fix_reports_failed_rows_in_row_order()
{
    QStringList rows;
    // Uses the table's row order, which the report is expected to follow.
    for (const table_row& row : read_rows(*model))
        rows << row.path;
    QCOMPARE(rows.size(), photos.size());
    // Two files in the middle and at the end of the table go before the fix.
    const QStringList gone{rows.at(1), rows.at(4)};
    for (const QString& path : gone)
        QVERIFY(QFile::remove(path));

    const fix_report report = fix();

    // The report must list rows.at(1) before rows.at(4).
    QCOMPARE(paths_of(report.failed), gone);
    for (const failed_file& file : report.failed)
        QVERIFY2(!file.reason.isEmpty(), qPrintable(file.path));
    QVERIFY(report.written_with_warnings.isEmpty());
    const QStringList written{rows.at(0), rows.at(2), rows.at(3)};
    // Only the three written files get undo entries and identities; the removed ones get neither.
    QCOMPARE(QStringList(undo_map.keys()), written);
    QCOMPARE(QStringList(identities.keys()), written);
    for (const QString& path : written) {
        QCOMPARE(recording_time_in(path), fixed_time);
        const QList<undo_entry> entries = undo_map.value(path);
        // A file can have several entries; the DateTimeOriginal one must record that the tag
        // existed and must hold the time the undo will write back.
        const auto exif_entry = std::find_if(entries.begin(), entries.end(), [](const undo_entry& entry) {
            return entry.tag == QLatin1String("ExifIFD:DateTimeOriginal");
        });
        QVERIFY(exif_entry != entries.end());
        QVERIFY(exif_entry->existed);
        QCOMPARE(exif_entry->old_value, original_time);
    }
}

void tst_fix_run::undo_restores_the_files_still_the_same()
{
    QVERIFY(fix().failed.isEmpty());
    QCOMPARE(undo_map.size(), photos.size());
    for (const QString& path : qAsConst(photos))
        QCOMPARE(recording_time_in(path), fixed_time);

    // One file changed after the fix, one removed: the undo leaves both.
    const QString changed = photos.at(1);
    const QString removed = photos.at(3);
    // An unrelated keyword is enough: the date stays fixed_time, yet the file no longer matches
    // the identity the fix recorded.
    const QString said = test_files::tag_write_error(changed, {QStringLiteral("-IPTC:Keywords=changed")});
    QVERIFY2(said.isEmpty(), qPrintable(said));
    QVERIFY(QFile::remove(removed));

    const working_through_files work(&drop_area);
    const fix_report report = fix_run(progress, work, undo_map, identities).undo();
    const failed_files& failed = report.failed;

    QCOMPARE(paths_of(failed), (QStringList{changed, removed}));
    QVERIFY(report.written_with_warnings.isEmpty());
    for (const failed_file& file : failed)
        QVERIFY2(!file.reason.isEmpty(), qPrintable(file.path));
    // Both maps are emptied even for the files the undo left, so a second undo has nothing left to
    // do.
    QVERIFY(undo_map.isEmpty());
    QVERIFY(identities.isEmpty());
    // The changed file keeps the fixed time, so the undo did not write it.
    QCOMPARE(recording_time_in(changed), fixed_time);
    for (const QString& path : {photos.at(0), photos.at(2), photos.at(4)})
        QCOMPARE(recording_time_in(path), original_time);
}

void tst_fix_run::undo_reports_exiftools_warnings()
{
    // A file whose thumbnail directory ExifTool drops while writing the old
    // time back, as the fix left it.
    const QString path = dir.filePath(QStringLiteral("bad_thumbnail.jpg"));
    // The file is written already holding fixed_time, as if a fix had left it so.
    QVERIFY(unusual_files::write_jpeg_with_bad_ifd1(path, {QStringLiteral("-ExifIFD:DateTimeOriginal=") + fixed_time}));
    photos << path;
    // Filled by hand, as a fix would fill them; the identity is taken after writing, so the undo
    // finds the file unchanged.
    undo_map.insert(path, {undo_entry{QStringLiteral("ExifIFD:DateTimeOriginal"), true, original_time}});
    identities.insert(path, file_identity::of(path));

    const working_through_files work(&drop_area);
    const fix_report report = fix_run(progress, work, undo_map, identities).undo();

    // A warning is no failure: the file is restored and listed with ExifTool's message as its
    // reason.
    QVERIFY(report.failed.isEmpty());
    QCOMPARE(paths_of(report.written_with_warnings), QStringList{path});
    QVERIFY2(report.written_with_warnings[0].reason.contains(QStringLiteral("Deleted bad IFD1 directory")),
             qPrintable(report.written_with_warnings[0].reason));
    QCOMPARE(recording_time_in(path), original_time);
}

void tst_fix_run::file_changed_while_its_write_waits_is_left_alone()
{
    QStringList rows;
    for (const table_row& row : read_rows(*model))
        rows << row.path;
    const QString first = rows.at(0), second = rows.at(1);
    const QString other = dir.filePath(QStringLiteral("other.jpg"));
    // Its own date makes its bytes differ from any photo's.
    QVERIFY(test_files::write_jpeg(other));
    QVERIFY(test_files::tag_write_error(other, {QStringLiteral("-ExifIFD:DateTimeOriginal=1999:01:01 00:00:00")})
                .isEmpty());
    const QString flag = dir.filePath(QStringLiteral("waits.flag"));
    QFile::remove(flag);
    test_support::stop_next_exiftool_at(QStringLiteral("created"), QStringLiteral("stop"), flag);
    // Lets ExifTool run on whatever way the test ends, including a QVERIFY that returns early.
    const auto run_through = qScopeGuard([] { test_support::let_exiftool_run_through(); });

    // ExifTool holds on at the first photo, while the write of the second
    // waits its turn: another program writes over the second then.
    QByteArray written_over;
    // The timer can only fire while fix() processes events, so the overwrite lands during the fix.
    QTimer watch;
    watch.setInterval(10);
    connect(&watch, &QTimer::timeout, this, [&] {
        if (!test_support::exiftool_stopped())
            return;
        watch.stop();
        QFile file(second);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(test_files::bytes(other));
        file.close();
        // Kept so the test can check afterwards that the fix left these exact bytes in place.
        written_over = test_files::bytes(second);
        // ExifTool goes on only after the overwrite, so the write of the second file meets the
        // changed contents.
        test_support::continue_exiftool();
    });
    watch.start();
    const fix_report report = fix();

    // An empty written_over means the timer never saw ExifTool stopped.
    QVERIFY2(!written_over.isEmpty(), "ExifTool never held on at the first photo");
    QCOMPARE(paths_of(report.failed), QStringList{second});
    QVERIFY2(report.failed[0].reason.contains(QStringLiteral("has changed since it was loaded")),
             qPrintable(report.failed[0].reason));
    // The second file's bytes are still the other program's bytes, and it gets no undo entry,
    // while the other four are fixed.
    QCOMPARE(test_files::bytes(second), written_over);
    QVERIFY(!undo_map.contains(second));
    QCOMPARE(recording_time_in(first), fixed_time);
    QCOMPARE(undo_map.size(), photos.size() - 1);
}

QTEST_MAIN(tst_fix_run)
#include "tst_fix_run.moc"
