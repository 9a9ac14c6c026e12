// Writes through the bridge to photos on a FUSE file system the test makes:
// one that reports no size at all, and one that stops answering. A disk that
// does not answer costs one time-out, with its photo named, never one per
// photo.

#include "exiftool/exiftool.h"
#include "support/shortened_bridge_times.h"
#include "support/test_files.h"
#include "support/unanswering_disk.h"

#include <QElapsedTimer>
#include <QTest>

namespace {

const QString recording_time = QStringLiteral("ExifIFD:DateTimeOriginal");

exif_tag_map new_time()
{
    exif_tag_map tags;
    tags.insert(recording_time, QStringLiteral("2020:01:02 03:04:05"));
    return tags;
}

} // namespace

class tst_exiftool_unanswering_disk : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void disk_without_a_size_is_written();
    void disk_that_stops_answering_is_named_once();
};

void tst_exiftool_unanswering_disk::cleanup()
{
    orv::exiftool::set_request_timeout_for_tests(60000);
    orv::exiftool::shutdown();
}

void tst_exiftool_unanswering_disk::disk_without_a_size_is_written()
{
    // Every statfs field 0: no room can be told, so none is missing.
    test_support::unanswering_disk disk(true);
    if (!disk.why_not().isEmpty())
        QSKIP(qPrintable(disk.why_not()));
    QVERIFY(test_files::write_jpeg(disk.backing_path(QStringLiteral("photo.jpg"))));
    const QString photo = disk.mounted_path(QStringLiteral("photo.jpg"));

    QString reason;
    QVERIFY2(orv::exiftool::write_tags(photo, new_time(), &reason), qPrintable(reason));
    QCOMPARE(orv::exiftool::read_tags(photo).value(recording_time), QStringLiteral("2020:01:02 03:04:05"));
}

void tst_exiftool_unanswering_disk::disk_that_stops_answering_is_named_once()
{
    test_support::unanswering_disk disk;
    if (!disk.why_not().isEmpty())
        QSKIP(qPrintable(disk.why_not()));
    QStringList photos;
    for (const char* name : {"a.jpg", "b.jpg"}) {
        QVERIFY(test_files::write_jpeg(disk.backing_path(QLatin1String(name))));
        photos << disk.mounted_path(QLatin1String(name));
    }
    orv::exiftool::start();
    const int timeout_ms = 3000;
    orv::exiftool::set_request_timeout_for_tests(timeout_ms);
    // The worker held by the disk is not waited for the program's seconds.
    const test_support::shortened_bridge_times times({false, true, false});

    disk.stop_answering();
    orv::owned_response first = orv::exiftool::write_tags_async(photos.at(0), new_time());
    orv::owned_response second = orv::exiftool::write_tags_async(photos.at(1), new_time());
    QString reason;
    QVERIFY(!orv::exiftool::tags_written_by(std::move(first), new_time(), &reason));
    QVERIFY2(reason.contains(QStringLiteral("does not answer")) && reason.contains(photos.at(0)),
             qPrintable(reason));

    // The next photo does not wait for a disk that has not answered in a
    // whole time-out.
    QElapsedTimer waited;
    waited.start();
    QVERIFY(!orv::exiftool::tags_written_by(std::move(second), new_time(), &reason));
    QVERIFY2(waited.elapsed() < timeout_ms, qPrintable(QString::number(waited.elapsed())));
    QVERIFY2(reason.contains(QStringLiteral("does not answer")) && reason.contains(photos.at(0)),
             qPrintable(reason));
    QVERIFY(disk.holding());

    // Ending the bridge does not wait for the disk either.
    QElapsedTimer ending;
    ending.start();
    orv::exiftool::shutdown();
    QVERIFY2(ending.elapsed() < 20000, qPrintable(QString::number(ending.elapsed())));

    disk.answer_again();
    for (const QString& photo : photos)
        QCOMPARE(orv::exiftool::read_tags(photo).value(recording_time), QString());
}

QTEST_GUILESS_MAIN(tst_exiftool_unanswering_disk)

#include "tst_exiftool_unanswering_disk.moc"
