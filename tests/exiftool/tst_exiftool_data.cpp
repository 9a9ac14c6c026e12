// The name tables and the removal of tags that cannot be written back.

#include "exiftool/exiftool.h"
#include "exiftool/exiftool_data.h"

#include <QTest>

#include <algorithm>
#include <cctype>
#include <string>

using namespace std::string_view_literals;
namespace data = orv::exiftool_data;

// Checks the generated tables of tag names and file extensions, and how remove_nonwriteable_tags
// filters a tag map with and without the file location.
class tst_exiftool_data : public QObject
{
    Q_OBJECT

private slots:
    void forbidden_tags_are_sorted_unique_names();
    void forbidden_tags_spare_the_date_tags();
    void writable_extensions_data();
    void writable_extensions();
    void writable_extensions_order();
    void remove_nonwriteable_tags_data();
    void remove_nonwriteable_tags();
};

void tst_exiftool_data::forbidden_tags_are_sorted_unique_names()
{
    const auto& names = data::forbidden_tags;
    QVERIFY(names.size() > 5000);
    // std::greater_equal finds the first pair whose earlier name is not less than the later one,
    // so reaching the end proves strictly ascending order; that also rules out duplicates and lets
    // the lookups below use std::binary_search.
    QVERIFY(std::adjacent_find(names.begin(), names.end(), std::greater_equal<>()) == names.end());
    for (const std::string_view name : names) {
        QVERIFY2(name.size() >= 2 && name.size() <= 43, std::string(name).c_str());
        QVERIFY2(std::all_of(name.begin(), name.end(),
                             [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_'; }),
                 std::string(name).c_str());
        // Reads the byte just past each view to check that the stored text ends in a NUL right
        // there, so data() can also serve as a C string.
        QCOMPARE(name.data()[name.size()], '\0');
    }
    QCOMPARE(names.front(), "A100DataOffset"sv);
}

void tst_exiftool_data::forbidden_tags_spare_the_date_tags()
{
    const auto contains = [](std::string_view name) {
        // Gives correct answers only because the table is sorted, as the first test checks.
        return std::binary_search(data::forbidden_tags.begin(), data::forbidden_tags.end(), name);
    };
    // File information, composite values and ExifTool's messages, also those
    // whose bare name some other table writes (ImageSize).
    for (const auto name : {"FileSize"sv, "FileType"sv, "MIMEType"sv, "ExifToolVersion"sv, "FileAccessDate"sv,
                            "FileInodeChangeDate"sv, "Aperture"sv, "ImageSize"sv, "Megapixels"sv, "LightValue"sv,
                            "FocalLength35efl"sv, "HyperfocalDistance"sv, "Warning"sv, "Error"sv})
        QVERIFY2(contains(name), std::string(name).c_str());
    // The date tags must stay writable. FileModifyDate and FileCreateDate are not forbidden, while
    // FileAccessDate is; all three still appear in filesystem_tags.
    for (const auto name : {"DateTimeOriginal"sv, "CreateDate"sv, "ModifyDate"sv, "DateCreated"sv, "TimeCreated"sv,
                            "FileModifyDate"sv, "FileCreateDate"sv})
        QVERIFY2(!contains(name), std::string(name).c_str());
    QCOMPARE(data::filesystem_tags,
             std::vector<std::string_view>({"FileAccessDate"sv, "FileCreateDate"sv, "FileModifyDate"sv}));
}

void tst_exiftool_data::writable_extensions_data()
{
    QTest::addColumn<QByteArray>("extension");
    QTest::addColumn<bool>("writable");
    for (const char* e : {"jpg", "jpeg", "cr3", "heic", "mov", "360", "xmp"})
        QTest::newRow(e) << QByteArray(e) << true;
    // The lookup is exact: "JPG" and ".jpg" are not found, so the set holds lower-case extensions
    // without a dot. The empty extension gets the row name "empty".
    for (const char* e : {"bmp", "JPG", ".jpg", ""})
        QTest::newRow(e[0] ? e : "empty") << QByteArray(e) << false;
}

void tst_exiftool_data::writable_extensions()
{
    QFETCH(QByteArray, extension);
    QFETCH(bool, writable);
    // The view is built from the pointer and the length, so no terminating NUL is needed for the
    // lookup.
    QCOMPARE(data::writable_file_extensions.count(std::string_view(extension.constData(), size_t(extension.size()))) == 1,
             writable);
}

void tst_exiftool_data::writable_extensions_order()
{
    const auto& extensions = data::writable_file_extensions;
    // Byte order puts digits before letters, so "360" comes first, and a prefix comes before its
    // extensions: "3gp" is followed by "3gp2" and "jpe" by "jpeg".
    QCOMPARE(extensions.size(), size_t(104));
    QCOMPARE(*extensions.begin(), "360"sv);
    QCOMPARE(*extensions.rbegin(), "xmp"sv);
    QCOMPARE(*std::next(extensions.find("3gp")), "3gp2"sv);
    QCOMPARE(*std::next(extensions.find("jpe")), "jpeg"sv);
}

void tst_exiftool_data::remove_nonwriteable_tags_data()
{
    QTest::addColumn<exif_tag_map>("tags");
    QTest::addColumn<bool>("keep_file_location");
    QTest::addColumn<QStringList>("kept");
    // Bare FileSize and Aperture are dropped, while File:FileSize and Composite:Aperture are kept,
    // so the filter matches the whole key. FileName survives only when keep_file_location is true.
    const exif_tag_map mixed{{"FileSize", "1"}, {"Artist", "a"}, {"LookName", "l"}, {"ImageWidth", "8"},
                             {"FileName", "f"}, {"File:FileSize", "1"}, {"Composite:Aperture", "2"}};
    QTest::newRow("without file location")
        << mixed << false << QStringList{"Artist", "Composite:Aperture", "File:FileSize"};
    QTest::newRow("with file location")
        << mixed << true << QStringList{"Artist", "Composite:Aperture", "File:FileSize", "FileName"};
    QTest::newRow("empty") << exif_tag_map() << false << QStringList();
}

void tst_exiftool_data::remove_nonwriteable_tags()
{
    QFETCH(exif_tag_map, tags);
    QFETCH(bool, keep_file_location);
    QFETCH(QStringList, kept);
    // The copy shows that the function returns a filtered map and leaves its argument unchanged.
    const exif_tag_map original = tags;
    QCOMPARE(orv::exiftool::remove_nonwriteable_tags(tags, keep_file_location).keys(), kept);
    QCOMPARE(tags, original);
}

QTEST_GUILESS_MAIN(tst_exiftool_data)
#include "tst_exiftool_data.moc"
