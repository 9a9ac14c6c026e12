// What the fix and the undo send beside their dates so that ExifTool leaves
// the rest of a file as it was, decided from a file's cached tags alone (no
// ExifTool involved; tst_fix_undo_whole shows the effect on real files).
#include "app/kept_while_writing.h"

#include <QtTest>

// Registered so these types can serve as QTest data columns.
Q_DECLARE_METATYPE(exif_tag_map)
Q_DECLARE_METATYPE(orv::write_mode)

class tst_kept_while_writing : public QObject
{
    Q_OBJECT
private slots:
    void kept_tags_data();
    void kept_tags();
    void no_second_copy_data();
    void no_second_copy();
    void modification_time_fraction_data();
    void modification_time_fraction();
};

void tst_kept_while_writing::kept_tags_data()
{
    QTest::addColumn<exif_tag_map>("file_tags");
    QTest::addColumn<exif_tag_map>("written");
    QTest::addColumn<exif_tag_map>("kept");
    // Kept tags with an empty value are ones the file lacks; writing that empty value back deletes
    // them again, and they are not counted here.
    QTest::addColumn<int>("existed"); // undo entries of kept tags the file had

    const exif_tag_map exif{{"ExifIFD:DateTimeOriginal", "2019:07:05 15:03:59"}};
    const exif_tag_map xmp{{"XMP-photoshop:DateCreated", "2019:07:05 15:03:59"}};
    const exif_tag_map iptc{{"IPTC:TimeCreated", "2019:07:05 15:03:59+02:00"}};
    // Only EXIF is written, so nothing, not even the file's XMP toolkit, is sent to be kept.
    QTest::newRow("EXIF only: nothing") << exif_tag_map{{"XMP-x:XMPToolkit", "Adobe XMP Core"}} << exif
                                        << exif_tag_map() << 0;
    QTest::newRow("XMP, another program's toolkit")
        << exif_tag_map{{"XMP-x:XMPToolkit", "Adobe XMP Core"}} << xmp
        << exif_tag_map{{"XMP-x:XMPToolkit", "Adobe XMP Core"}} << 1;
    QTest::newRow("XMP without a toolkit") << exif_tag_map() << xmp << exif_tag_map{{"XMP-x:XMPToolkit", ""}} << 0;
    QTest::newRow("IPTC, the application record's version")
        << exif_tag_map{{"IPTC:ApplicationRecordVersion", "4"}} << iptc
        << exif_tag_map{{"IPTC:EnvelopeRecordVersion", ""},
                        {"IPTC:ApplicationRecordVersion", "4"},
                        {"IPTC:NewsPhotoVersion", ""}}
        << 1;
    // The file has its versions in the IPTC2 group, yet the kept tags are named under IPTC, both
    // with the file's value "4", so two of them existed.
    QTest::newRow("IPTC in a trailer")
        << exif_tag_map{{"IPTC2:ApplicationRecordVersion", "4"}, {"IPTC2:EnvelopeRecordVersion", "4"}} << iptc
        << exif_tag_map{{"IPTC:EnvelopeRecordVersion", "4"},
                        {"IPTC:ApplicationRecordVersion", "4"},
                        {"IPTC:NewsPhotoVersion", ""}}
        << 2;
}

void tst_kept_while_writing::kept_tags()
{
    QFETCH(exif_tag_map, file_tags);
    QFETCH(exif_tag_map, written);
    QFETCH(exif_tag_map, kept);
    QFETCH(int, existed);
    QCOMPARE(tags_kept_while_writing(file_tags, written), kept);

    // One undo entry per kept tag, checked below entry by entry.
    const QList<undo_entry> entries = kept_tags_undo_info(file_tags, kept);
    QCOMPARE(entries.size(), kept.size());
    int had = 0;
    for (const undo_entry& entry : entries) {
        QCOMPARE(entry.old_value, kept.value(entry.tag)); // writing it back keeps or deletes it again
        had += entry.existed ? 1 : 0;
    }
    QCOMPARE(had, existed);
}

void tst_kept_while_writing::no_second_copy_data()
{
    QTest::addColumn<exif_tag_map>("file_tags");
    QTest::addColumn<orv::write_mode>("mode");
    QTest::addColumn<orv::write_mode>("chosen");
    QTest::newRow("no IPTC: made") << exif_tag_map{{"ExifIFD:DateTimeOriginal", "x"}}
                                   << orv::write_mode::create_missing << orv::write_mode::create_missing;
    QTest::newRow("IPTC in the JPEG's segment") << exif_tag_map{{"IPTC:ApplicationRecordVersion", "4"}}
                                                << orv::write_mode::create_missing
                                                << orv::write_mode::into_existing_groups;
    QTest::newRow("IPTC in a trailer only") << exif_tag_map{{"IPTC2:DateCreated", "2019:07:05"}}
                                            << orv::write_mode::create_missing
                                            << orv::write_mode::into_existing_groups;
    QTest::newRow("nothing to add") << exif_tag_map() << orv::write_mode::existing_only
                                    << orv::write_mode::existing_only;
}

void tst_kept_while_writing::no_second_copy()
{
    QFETCH(exif_tag_map, file_tags);
    QFETCH(orv::write_mode, mode);
    QFETCH(orv::write_mode, chosen);
    // The write would add an IPTC date and time; a file that already holds IPTC, in its segment or
    // only in a trailer, turns create_missing into into_existing_groups so no second IPTC copy is
    // made.
    const exif_tag_map adds_iptc{{"IPTC:DateCreated", "2019:07:05"}, {"IPTC:TimeCreated", "15:03:59+01:00"}};
    QCOMPARE(without_new_copies(file_tags, adds_iptc, mode), chosen);
}

void tst_kept_while_writing::modification_time_fraction_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<qint64>("loaded_ns");
    QTest::addColumn<QString>("restored");
    // 2021-03-04 05:06:07 UTC
    const qint64 second = Q_INT64_C(1614834367);
    QTest::newRow("east of UTC") << "2021:03:04 06:06:07+01:00" << second * 1000000000 + 123456789
                                 << "2021:03:04 06:06:07.123456789+01:00";
    QTest::newRow("west of UTC, small fraction") << "2021:03:04 00:06:07-05:00" << second * 1000000000 + 5
                                                 << "2021:03:04 00:06:07.000000005-05:00";
    QTest::newRow("whole second") << "2021:03:04 06:06:07+01:00" << second * 1000000000
                                  << "2021:03:04 06:06:07+01:00";
    // 06:06:08+01:00 is a different second from the loaded one, so the fraction is not appended.
    QTest::newRow("identity of another second") << "2021:03:04 06:06:08+01:00"
                                                << second * 1000000000 + 123456789 << "2021:03:04 06:06:08+01:00";
    // Without a zone the stored time is left as it is.
    QTest::newRow("no zone") << "2021:03:04 05:06:07" << second * 1000000000 + 123456789 << "2021:03:04 05:06:07";
}

void tst_kept_while_writing::modification_time_fraction()
{
    QFETCH(QString, stored);
    QFETCH(qint64, loaded_ns);
    QFETCH(QString, restored);
    orv::file_identity loaded;
    loaded.modified_ns = loaded_ns;
    const QList<undo_entry> entries{{"ExifIFD:DateTimeOriginal", true, "2021:03:04 06:06:07"},
                                    {"System:FileModifyDate", true, stored}};
    // Only the FileModifyDate entry changes; the EXIF entry's value is passed through.
    const QList<undo_entry> with_fraction = with_modification_time_fraction(entries, loaded);
    QCOMPARE(with_fraction.size(), 2);
    QCOMPARE(with_fraction[0].old_value, entries[0].old_value);
    QCOMPARE(with_fraction[1].old_value, restored);
    // Without a loaded identity the stored time comes back unchanged.
    QCOMPARE(with_modification_time_fraction(entries, std::nullopt)[1].old_value, stored);
}

QTEST_GUILESS_MAIN(tst_kept_while_writing)

#include "tst_kept_while_writing.moc"
