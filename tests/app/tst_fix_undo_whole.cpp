// A fix followed by its undo gives back the whole file, not only its dates:
// everything ExifTool reads from it afterwards is what it read before the fix
// (what ExifTool would change on its own while it writes the dates included),
// and the modification time comes back to the nanosecond. Real ExifTool, real
// files.
#include "app/mainwindow.h"
#include "support/exiftool_reader.h"
#include "support/main_window_driver.h"
#include "support/modal_answerer.h"
#include "support/shared_exiftool.h"
#include "support/test_files.h"
#include "support/unusual_files.h"
#include "support/window_test_fixture.h"

#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

#include <ctime>

using exiftool_reader::tag_dump;

namespace {

// 2021-03-04 05:06:07.123456789 UTC: a modification time with a fraction of
// a second that whole seconds cannot carry.
constexpr qint64 modified_with_fraction_ns = Q_INT64_C(1614834367123456789);

using unusual_files::iptc_record;

const QByteArray application_record_version = iptc_record(2, 0, QByteArray("\x00\x04", 2));

// Writes `data` into the file `path` + `suffix` and has ExifTool take it as
// the whole `group` of the file at `path`.
bool set_block(const QString& path, const char* group, const QByteArray& data, const QString& suffix)
{
    QFile block(path + suffix);
    if (!block.open(QIODevice::WriteOnly) || block.write(data) != data.size())
        return false;
    block.close();
    return test_files::set_tags(path, {QStringLiteral("-%1<=%2").arg(group, block.fileName())});
}

// A picture of `format` (as for test_files::make_media, or "png-late-text": a
// PNG with a text chunk after its image data) with, when given, `xmp` as its
// whole XMP packet, then `assignments` written and, when given, `iptc` as its
// whole IPTC data, in the JPEG's own segment or in an AFCP trailer.
bool make_file(const QString& path, const QString& format, const QStringList& assignments, const QByteArray& iptc,
               bool iptc_in_trailer, const QByteArray& xmp)
{
    const bool late_text = format == "png-late-text";
    if (!test_files::make_media(path, late_text ? "png" : format))
        return false;
    if (!xmp.isEmpty() && !set_block(path, "XMP", xmp, ".xmp"))
        return false;
    if (!assignments.isEmpty() && !test_files::set_tags(path, assignments))
        return false;
    if (late_text && !unusual_files::add_text_after_image_data(path))
        return false;
    if (iptc.isEmpty())
        return true;
    if (iptc_in_trailer)
        return unusual_files::append_afcp_trailer(path, iptc);
    return set_block(path, "IPTC", iptc, ".iptc");
}

// An XMP packet as a lens-data tool writes one: the EXIF resolution, the
// chroma positioning and the time of the last change copied into the
// XMP-exif namespace, which the XMP standard does not give them.
const QByteArray exif_copies_in_xmp = R"(<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?>
<x:xmpmeta xmlns:x='adobe:ns:meta/'>
<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>
 <rdf:Description rdf:about='' xmlns:exif='http://ns.adobe.com/exif/1.0/'>
  <exif:XResolution>300/1</exif:XResolution>
  <exif:YResolution>300/1</exif:YResolution>
  <exif:ResolutionUnit>2</exif:ResolutionUnit>
  <exif:YCbCrPositioning>1</exif:YCbCrPositioning>
  <exif:DateTime>2019-07-05T14:03:59</exif:DateTime>
  <exif:DateTimeOriginal>2019-07-05T14:03:59</exif:DateTimeOriginal>
 </rdf:Description>
</rdf:RDF>
</x:xmpmeta>
<?xpacket end='w'?>)";

// The tags in which two dumps differ, one line each, for a failure message.
QString differences(const tag_dump& before, const tag_dump& after)
{
    QStringList lines;
    QStringList names = before.keys() + after.keys();
    names.removeDuplicates();
    names.sort();
    for (const QString& name : names) {
        if (before.value(name, "(none)") != after.value(name, "(none)"))
            lines << QString("%1: %2 -> %3").arg(name, before.value(name, "(none)"), after.value(name, "(none)"));
    }
    return lines.join('\n');
}

// The tags of a dump by group and name, each copy under the same one: a copy
// number says which of the tags of that name ExifTool found first, and a tag
// of the name added in another group renumbers them.
QSet<QString> tag_names(const tag_dump& dump)
{
    static const QRegularExpression copy(QStringLiteral(":Copy\\d+:"));
    QSet<QString> names;
    for (auto it = dump.cbegin(); it != dump.cend(); ++it)
        names.insert(QString(it.key()).replace(copy, QStringLiteral(":")));
    return names;
}

} // namespace

class tst_fix_undo_whole : public QObject, private window_test_fixture
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void undo_gives_back_the_whole_file_data();
    void undo_gives_back_the_whole_file();

private:
    // The files are made and read back through one ExifTool.
    test_support::shared_exiftool exiftool;
    test_files::file_stock stock;
};

void tst_fix_undo_whole::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void tst_fix_undo_whole::init()
{
    set_up();
}

void tst_fix_undo_whole::cleanup()
{
    tear_down();
}

void tst_fix_undo_whole::undo_gives_back_the_whole_file_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QStringList>("assignments");
    QTest::addColumn<QByteArray>("iptc");
    QTest::addColumn<bool>("iptc_in_trailer");
    QTest::addColumn<QString>("timezone"); // entered zone change, empty for none
    // What ExifTool changes whenever it rewrites the part of the file, which
    // no write through it can give back (the README names them).
    QTest::addColumn<QStringList>("beyond_undo");
    QTest::addColumn<QByteArray>("xmp"); // the whole XMP packet, or empty

    // Every row shifts by one hour; TZ is Europe/Berlin.
    const QString original = "-ExifIFD:DateTimeOriginal=2019:07:05 14:03:59";
    QTest::newRow("EXIF only, modification time with a fraction")
        << "jpg" << QStringList{original} << QByteArray() << false << "" << QStringList() << QByteArray();
    QTest::newRow("XMP with another program's toolkit")
        << "jpg"
        << QStringList{original, "-XMP-photoshop:DateCreated=2019:07:05 14:03:59+02:00",
                       "-XMP-x:XMPToolkit=Adobe XMP Core 5.6-c140 79.160451"}
        << QByteArray() << false << "" << QStringList() << QByteArray();
    // Adobe's toolkit names end in blanks.
    QTest::newRow("XMP with Adobe's toolkit, blanks at its end")
        << "jpg"
        << QStringList{original, "-XMP-photoshop:DateCreated=2019:07:05 14:03:59+02:00",
                       "-XMP-x:XMPToolkit=Adobe XMP Core 5.3-c011 66.145661, 2012/02/06-14:56:27        "}
        << QByteArray() << false << "" << QStringList() << QByteArray();
    // ExifTool pads an XMP packet it rewrites.
    QTest::newRow("XMP-exif copies of EXIF tags")
        << "jpg" << QStringList{original} << QByteArray() << false << "" << QStringList{"System:FileSize"}
        << exif_copies_in_xmp;
    QTest::newRow("XMP without a toolkit")
        << "jpg" << QStringList{original, "-XMP-xmp:CreateDate=2019:07:05 14:03:59", "-XMP-x:XMPToolkit="}
        << QByteArray() << false << "" << QStringList() << QByteArray();
    QTest::newRow("XMP with a toolkit, zone entered")
        << "jpg"
        << QStringList{original, "-XMP-exif:DateTimeOriginal=2019:07:05 14:03:59+02:00",
                       "-XMP-x:XMPToolkit=Adobe XMP Core 5.6-c140 79.160451"}
        << QByteArray() << false << "1" << QStringList() << QByteArray();
    QTest::newRow("IPTC with a digest")
        << "jpg"
        << QStringList{original, "-IPTC:DateCreated=2019:07:05", "-IPTC:TimeCreated=14:03:59+02:00",
                       "-IPTC:Keywords=holiday", "-Photoshop:IPTCDigest=new"}
        << QByteArray() << false << "" << QStringList() << QByteArray();
    // The IPTC standard wants each record to begin with its version; ExifTool
    // adds a missing one to every record it rewrites, and drops a record that
    // is left with nothing but its version.
    QTest::newRow("IPTC envelope without its version, digest, zone entered")
        << "jpg" << QStringList{original, "-Photoshop:IPTCDigest=new"}
        << iptc_record(1, 90, "\x1b%G") + application_record_version + iptc_record(2, 25, "holiday") << false
        << "1" << QStringList() << QByteArray();
    QTest::newRow("IPTC of the version alone, zone entered")
        << "jpg" << QStringList{original} << application_record_version << false << "1" << QStringList() << QByteArray();
    QTest::newRow("IPTC dates in an AFCP trailer, zone entered")
        << "jpg" << QStringList{original}
        << application_record_version + iptc_record(2, 55, "20190705") + iptc_record(2, 60, "140359+0200") << true
        << "1" << QStringList() << QByteArray();
    // The zone change adds the time the trailer lacks.
    QTest::newRow("IPTC date alone in an AFCP trailer, zone entered")
        << "jpg" << QStringList{original} << application_record_version + iptc_record(2, 55, "20190705") << true
        << "1" << QStringList() << QByteArray();
    QTest::newRow("no IPTC, zone entered")
        << "jpg" << QStringList{original} << QByteArray() << false << "1" << QStringList() << QByteArray();
    QTest::newRow("IPTC digital creation")
        << "jpg"
        << QStringList{original, "-IPTC:DateCreated=2019:07:05", "-IPTC:TimeCreated=14:03:59+02:00",
                       "-IPTC:DigitalCreationDate=2019:07:05", "-IPTC:DigitalCreationTime=14:03:59+02:00"}
        << QByteArray() << false << "" << QStringList() << QByteArray();
    QTest::newRow("XMP-tiff DateTime and the thumbnail's ModifyDate")
        << "jpg"
        << QStringList{original, "-XMP-tiff:DateTime=2019:07:05 14:03:59", "-IFD0:ModifyDate=2019:07:05 14:03:59"}
        << QByteArray() << false << "" << QStringList() << QByteArray();
    // ExifTool drops the zero bytes that pad IPTC data, and with them goes
    // the digest over the data as stored.
    QTest::newRow("IPTC with padding")
        << "jpg" << QStringList{original}
        << application_record_version + iptc_record(2, 55, "20190705") + iptc_record(2, 60, "140359+0200")
               + QByteArray(4, '\0')
        << false << "" << QStringList{"File:CurrentIPTCDigest", "System:FileSize"} << QByteArray();
    QTest::newRow("PNG with tIME")
        << "png"
        << QStringList{"-XMP-photoshop:DateCreated=2019:07:05 14:03:59", "-PNG:ModifyDate=2019:07:05 14:03:59"}
        << QByteArray() << false << "" << QStringList() << QByteArray();
    // ExifTool moves text chunks that follow the image data in front of it,
    // and no longer warns of them.
    QTest::newRow("PNG with text after the image data")
        << "png-late-text" << QStringList{"-XMP-photoshop:DateCreated=2019:07:05 14:03:59"} << QByteArray() << false
        << "" << QStringList{"ExifTool:Warning"} << QByteArray();
}

void tst_fix_undo_whole::undo_gives_back_the_whole_file()
{
    QFETCH(QString, format);
    QFETCH(QStringList, assignments);
    QFETCH(QByteArray, iptc);
    QFETCH(bool, iptc_in_trailer);
    QFETCH(QString, timezone);
    QFETCH(QStringList, beyond_undo);
    QFETCH(QByteArray, xmp);

    const QString path = path_of("whole." + format.left(3));
    const QString recipe = format + '\n' + assignments.join('\n') + '\n' + QString::fromLatin1(iptc.toHex())
                           + (iptc_in_trailer ? "\ntrailer" : "") + '\n' + QString::fromUtf8(xmp);
    const auto make = [&](const QString& made) {
        return make_file(made, format, assignments, iptc, iptc_in_trailer, xmp);
    };
    QVERIFY(stock.copy(path, recipe, make));
    QVERIFY(test_files::set_modification_time_ns(path, modified_with_fraction_ns));
    const tag_dump before = exiftool_reader::whole_dump(path);
    QVERIFY(!before.isEmpty());

    driver->load({path});
    driver->type_offset("hour", "1");
    if (!timezone.isEmpty())
        driver->type_offset("timezone", timezone);
    driver->click("button_fix_time");
    QVERIFY(answerer->seen.isEmpty());
    QVERIFY(driver->button("button_undo")->isEnabled());
    const tag_dump fixed = exiftool_reader::whole_dump(path);
    QVERIFY(fixed != before);
    // No tag of the file is lost: the fix changes values only.
    const QSet<QString> names_fixed = tag_names(fixed);
    for (const QString& name : tag_names(before))
        QVERIFY2(names_fixed.contains(name) || beyond_undo.contains(name), qPrintable(name));

    driver->click("button_undo");
    QVERIFY(answerer->seen.isEmpty()); // every file restored, nothing to report
    tag_dump after = exiftool_reader::whole_dump(path);
    for (const QString& tag : beyond_undo) {
        QVERIFY2(after.value(tag) != before.value(tag), qPrintable(tag)); // the exception is real
        after.insert(tag, before.value(tag));
    }
    QVERIFY2(after == before, qPrintable("\n" + differences(before, after)));
    QCOMPARE(test_files::modification_time_ns(path), modified_with_fraction_ns);
}

int main(int argc, char* argv[])
{
    return run_window_test<tst_fix_undo_whole>(argc, argv);
}

#include "tst_fix_undo_whole.moc"
