// Writes through the bridge to photos on a FUSE file system the test makes:
// one that reports no size at all, and one that stops answering. A disk that
// does not answer costs one time-out, with its photo named, never one per
// photo; one that holds a photo while its new version is put in place holds
// up no other photo, and nothing else of that photo overtakes it.

#include "exiftool/exif_response.h"
#include "exiftool/exiftool.h"
#include "support/shortened_bridge_times.h"
#include "support/test_files.h"
#include "support/unanswering_disk.h"

#include <QElapsedTimer>
#include <QTest>

#include <vector>

namespace {

const QString recording_time = QStringLiteral("ExifIFD:DateTimeOriginal");

exif_tag_map new_time(const QString& time = QStringLiteral("2020:01:02 03:04:05"))
{
    exif_tag_map tags;
    tags.insert(recording_time, time);
    return tags;
}

// JPEGs of the given names made on `disk`, by their paths through it; empty
// when they could not be made.
QStringList photos_on(const test_support::unanswering_disk& disk, const QStringList& names)
{
    QStringList photos;
    for (const QString& name : names) {
        if (!test_files::write_jpeg(disk.backing_path(name)))
            return {};
        photos << disk.mounted_path(name);
    }
    return photos;
}

bool pending(const orv::owned_response& response)
{
    return !response->answered.load() && !response->failed.load();
}

} // namespace

class tst_exiftool_unanswering_disk : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void disk_without_a_size_is_written();
    void disk_that_stops_answering_is_named_once();
    void photo_held_in_place_holds_up_no_other_photo();
    void quit_while_a_photo_is_held_in_place();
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

void tst_exiftool_unanswering_disk::photo_held_in_place_holds_up_no_other_photo()
{
    test_support::unanswering_disk disk;
    if (!disk.why_not().isEmpty())
        QSKIP(qPrintable(disk.why_not()));
    const QStringList photos = photos_on(disk, {"a.jpg", "b.jpg", "c.jpg", "d.jpg"});
    QVERIFY(!photos.isEmpty());
    const QString held = photos.at(1);
    const exif_tag_map later_time = new_time(QStringLiteral("2021:06:07 08:09:10"));

    // The disk holds the second photo once its new version is copied over
    // it. A read and a second write of that photo, queued behind, wait for
    // it; the photos after them are written meanwhile, each with its own
    // verdict. Had the read gone to ExifTool, ExifTool would wait for the
    // held photo, and no later write would be answered.
    disk.hold_file_from(QStringLiteral("/b.jpg"), QStringLiteral("write"));
    orv::owned_response first = orv::exiftool::write_tags_async(photos.at(0), new_time());
    orv::owned_response held_write = orv::exiftool::write_tags_async(held, new_time());
    orv::owned_response held_read = orv::exiftool::read_tags_async(held);
    orv::owned_response held_second_write = orv::exiftool::write_tags_async(held, later_time);
    orv::owned_response third = orv::exiftool::write_tags_async(photos.at(2), new_time());
    orv::owned_response fourth = orv::exiftool::write_tags_async(photos.at(3), new_time());
    QString reason;
    QVERIFY2(orv::exiftool::tags_written_by(std::move(first), new_time(), &reason), qPrintable(reason));
    QVERIFY2(orv::exiftool::tags_written_by(std::move(third), new_time(), &reason), qPrintable(reason));
    QVERIFY2(orv::exiftool::tags_written_by(std::move(fourth), new_time(), &reason), qPrintable(reason));
    QVERIFY(disk.holding());
    QVERIFY(pending(held_write) && pending(held_read) && pending(held_second_write));

    // Once the disk answers, that photo's requests end in the order they
    // came.
    disk.answer_again();
    QVERIFY2(orv::exiftool::tags_written_by(std::move(held_write), new_time(), &reason), qPrintable(reason));
    QCOMPARE(orv::exiftool::tags_read_by(std::move(held_read)).value(recording_time),
             new_time().value(recording_time));
    QVERIFY2(orv::exiftool::tags_written_by(std::move(held_second_write), later_time, &reason), qPrintable(reason));
    QCOMPARE(orv::exiftool::read_tags(held).value(recording_time), later_time.value(recording_time));
    for (const QString& photo : {photos.at(0), photos.at(2), photos.at(3)})
        QCOMPARE(orv::exiftool::read_tags(photo).value(recording_time), new_time().value(recording_time));
}

void tst_exiftool_unanswering_disk::quit_while_a_photo_is_held_in_place()
{
    test_support::unanswering_disk disk;
    if (!disk.why_not().isEmpty())
        QSKIP(qPrintable(disk.why_not()));
    const QStringList photos = photos_on(disk, {"a.jpg", "b.jpg", "c.jpg"});
    QVERIFY(!photos.isEmpty());
    orv::exiftool::start();
    // The placement held by the disk is not waited for the program's seconds.
    const test_support::shortened_bridge_times times({true, true, false});

    disk.hold_file_from(QStringLiteral("/b.jpg"), QStringLiteral("write"));
    std::vector<orv::owned_response> writes;
    for (const QString& photo : photos)
        writes.push_back(orv::exiftool::write_tags_async(photo, new_time()));
    QString reason;
    QVERIFY2(orv::exiftool::tags_written_by(std::move(writes[0]), new_time(), &reason), qPrintable(reason));
    QVERIFY2(orv::exiftool::tags_written_by(std::move(writes[2]), new_time(), &reason), qPrintable(reason));
    QVERIFY(disk.holding() && pending(writes[1]));

    // Ending the bridge does not wait for the held photo.
    QElapsedTimer ending;
    ending.start();
    orv::exiftool::shutdown();
    QVERIFY2(ending.elapsed() < 20000, qPrintable(QString::number(ending.elapsed())));
    QVERIFY(disk.holding() && pending(writes[1]));

    // Once its disk answers, the held photo is put in place all the same,
    // and its verdict says so.
    disk.answer_again();
    QVERIFY2(orv::exiftool::tags_written_by(std::move(writes[1]), new_time(), &reason), qPrintable(reason));
    for (const QString& photo : photos)
        QCOMPARE(orv::exiftool::read_tags(photo).value(recording_time), new_time().value(recording_time));
}

QTEST_GUILESS_MAIN(tst_exiftool_unanswering_disk)

#include "tst_exiftool_unanswering_disk.moc"
