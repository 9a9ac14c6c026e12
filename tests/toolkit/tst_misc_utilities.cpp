/*
 * Tests free functions of the toolkit's misc header: a 32-bit hash, number extraction from text,
 * date parsing and time formatting, UTF-8 and UTF-16 encoding and decoding of single code points,
 * directory listing, the working directory, and a size-limited snprintf. Most tests are data
 * driven. Input bytes are copied into heap buffers of exactly their length so that any read past
 * the end is caught by AddressSanitizer. The time-zone tests change the process's TZ setting, and
 * cleanup restores UTC after each test so that later expectations computed in UTC still hold.
 */
#include "orv/misc.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <time.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

using bytes4 = std::array<uint8_t, 4>;
using units2 = std::array<uint32_t, 2>;
// Registering the array types lets them be used as QTest data columns and compared with QCOMPARE.
Q_DECLARE_METATYPE(bytes4)
Q_DECLARE_METATYPE(units2)

namespace {

// tzset() makes the C time functions pick up the new TZ value; setting the variable alone is not
// enough.
void set_time_zone(const char* zone)
{
    qputenv("TZ", zone);
    tzset();
}

qint64 utc_seconds(int year, int month, int day, int hour)
{
    // Gives the epoch seconds of a whole hour in UTC, used as the expected result of date parsing.
    return QDateTime(QDate(year, month, day), QTime(hour, 0), Qt::UTC).toSecsSinceEpoch();
}

// A heap copy of exactly the given bytes, so that reading past them is
// caught by AddressSanitizer.
template <typename T>
std::unique_ptr<T[]> exact_copy(std::initializer_list<T> values)
{
    // Exactly values.size() elements, with no spare slot after the last one.
    std::unique_ptr<T[]> copy(new T[values.size()]);
    std::copy(values.begin(), values.end(), copy.get());
    return copy;
}

} // namespace

class tst_misc_utilities : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void murmur3_matches_published_vectors_data();
    void murmur3_matches_published_vectors();

    void to_int_reads_first_number_data();
    void to_int_reads_first_number();
    void to_int_passes_conversion_errors();

    void date_text_to_time_data();
    void date_text_to_time();
    void date_text_uses_standard_time_in_summer();
    void date_text_with_only_minus_signs_throws();
    void time_to_text();

    void utf8_encode_and_decode_data();
    void utf8_encode_and_decode();
    void utf8_decode_rejects_invalid_input_data();
    void utf8_decode_rejects_invalid_input();
    void utf16_encode_data();
    void utf16_encode();
    void utf16_decode();
    void utf16_decode_unpaired_high_surrogate_asserts();

    void read_dir_lists_entries();
    void read_dir_of_missing_or_root_is_empty();
    void current_working_dir_is_the_process_folder();

    void snprintf_formats_and_cuts_data();
    void snprintf_formats_and_cuts();
};

void tst_misc_utilities::initTestCase()
{
    set_time_zone("UTC");
}

// Runs after every test, so a test that switches to Europe/Berlin does not change the zone seen by
// the next one.
void tst_misc_utilities::cleanup()
{
    set_time_zone("UTC");
}

void tst_misc_utilities::murmur3_matches_published_vectors_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<uint>("seed");
    QTest::addColumn<uint>("hash");
    // Rows cover empty input with three seeds, inputs of one to three tail bytes, whole four-byte
    // blocks and longer strings; the hashes are fixed constants the function must match.
    QTest::newRow("empty, seed 0") << QByteArray() << 0u << 0x00000000u;
    QTest::newRow("empty, seed 1") << QByteArray() << 1u << 0x514E28B7u;
    QTest::newRow("empty, seed ffffffff") << QByteArray() << 0xFFFFFFFFu << 0x81F16F39u;
    QTest::newRow("ff ff ff ff") << QByteArray("\xFF\xFF\xFF\xFF", 4) << 0u << 0x76293B50u;
    QTest::newRow("21 43 65 87") << QByteArray("\x21\x43\x65\x87", 4) << 0u << 0xF55B516Bu;
    QTest::newRow("21 43 65 87, seed") << QByteArray("\x21\x43\x65\x87", 4) << 0x5082EDEEu << 0x2362F9DEu;
    QTest::newRow("tail 3") << QByteArray("\x21\x43\x65", 3) << 0u << 0x7E4A8634u;
    QTest::newRow("tail 2") << QByteArray("\x21\x43", 2) << 0u << 0xA0F7B07Au;
    QTest::newRow("tail 1") << QByteArray("\x21", 1) << 0u << 0x72661CF4u;
    QTest::newRow("00 00 00 00") << QByteArray(4, '\0') << 0u << 0x2362F9DEu;
    QTest::newRow("00 00 00") << QByteArray(3, '\0') << 0u << 0x85F0B427u;
    QTest::newRow("00 00") << QByteArray(2, '\0') << 0u << 0x30F4C306u;
    QTest::newRow("00") << QByteArray(1, '\0') << 0u << 0x514E28B7u;
    QTest::newRow("Hello, world!") << QByteArray("Hello, world!") << 0x9747B28Cu << 0x24884CBAu;
    QTest::newRow("aaaa") << QByteArray("aaaa") << 0x9747B28Cu << 0x5A97808Au;
    QTest::newRow("abc") << QByteArray("abc") << 0x9747B28Cu << 0xC84A62DDu;
    QTest::newRow("quick brown fox")
        << QByteArray("The quick brown fox jumps over the lazy dog") << 0x9747B28Cu << 0x2FA826CDu;
}

void tst_misc_utilities::murmur3_matches_published_vectors()
{
    QFETCH(QByteArray, data);
    QFETCH(uint, seed);
    QFETCH(uint, hash);
    // A heap copy of exactly the data's length: reading past it is caught.
    std::unique_ptr<uint8_t[]> exact(new uint8_t[size_t(data.size()) + 0]);
    std::copy(data.begin(), data.end(), exact.get());
    // The length passed is data.size(), so an empty row hashes zero bytes from a zero-length
    // allocation.
    QCOMPARE(orv::hash_murmur3_32(exact.get(), size_t(data.size()), seed), uint32_t(hash));
}

void tst_misc_utilities::to_int_reads_first_number_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("result");
    QTest::newRow("plain") << "42" << 42;
    QTest::newRow("negative") << "-17" << -17;
    // Leading and trailing letters are skipped, and reading stops at the first non-digit, so "1a2"
    // gives 1.
    QTest::newRow("letters after") << "12ab" << 12;
    QTest::newRow("letters before") << "ab12" << 12;
    QTest::newRow("letters between") << "1a2" << 1;
    // -99 is the fallback passed by the test, returned when the text has no digit at all.
    QTest::newRow("empty gives fallback") << "" << -99;
    QTest::newRow("no digit gives fallback") << "abc" << -99;
}

void tst_misc_utilities::to_int_reads_first_number()
{
    QFETCH(QString, text);
    QFETCH(int, result);
    QCOMPARE(orv::to_int(text.toStdString(), -99), result);
}

void tst_misc_utilities::to_int_passes_conversion_errors()
{
    // A minus sign with no digit after it is still handed to the conversion, which throws instead
    // of giving the fallback.
    QVERIFY_EXCEPTION_THROWN(orv::to_int("--", 0), std::invalid_argument);
    QVERIFY_EXCEPTION_THROWN(orv::to_int("x-", 0), std::invalid_argument);
    // A value beyond the int range throws out_of_range rather than being cut.
    QVERIFY_EXCEPTION_THROWN(orv::to_int("99999999999", 0), std::out_of_range);
}

void tst_misc_utilities::date_text_to_time_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("expected");
    // With TZ set to UTC, a parsed date maps to 01:00 on that day, so each expected value is that
    // hour in UTC.
    const qint64 march_5_2024 = utc_seconds(2024, 3, 5, 1);
    QTest::newRow("yyyy-mm-dd") << "2024-03-05" << march_5_2024;
    QTest::newRow("dd.mm.yyyy") << "05.03.2024" << march_5_2024;
    QTest::newRow("mm/dd/yyyy") << "03/05/2024" << march_5_2024;
    QTest::newRow("yy-mm-dd") << "24-03-05" << march_5_2024;
    QTest::newRow("dd.mm.yy") << "05.03.24" << march_5_2024;
    QTest::newRow("mm/dd/yy") << "03/05/24" << march_5_2024;
    // Two-digit years 00 to 69 fall in 2000 to 2069, and 70 to 99 fall in 1970 to 1999.
    QTest::newRow("two-digit 00") << "01.01.00" << utc_seconds(2000, 1, 1, 1);
    QTest::newRow("two-digit 69") << "05.03.69" << utc_seconds(2069, 3, 5, 1);
    QTest::newRow("two-digit 70") << "05.03.70" << utc_seconds(1970, 3, 5, 1);
    QTest::newRow("two-digit 99") << "12/31/99" << utc_seconds(1999, 12, 31, 1);
    // 29 February 2023 does not exist and rolls over to 1 March, not an error.
    QTest::newRow("day out of range normalised") << "2023-02-29" << utc_seconds(2023, 3, 1, 1);
    QTest::newRow("8 characters, no form") << "20240305" << utc_seconds(1999, 11, 30, 1);
    QTest::newRow("10 characters, wrong separators") << "2024.03.05" << utc_seconds(-2, 11, 30, 1);
    QTest::newRow("other length") << "5.3.24" << utc_seconds(-2, 11, 30, 1);
}

void tst_misc_utilities::date_text_to_time()
{
    QFETCH(QString, text);
    QFETCH(qint64, expected);
    QCOMPARE(qint64(orv::timestamp_conversion(text.toStdString())), expected);
}

void tst_misc_utilities::date_text_uses_standard_time_in_summer()
{
    // 01:00 standard time (UTC+1) even though July is daylight-saving time.
    set_time_zone("Europe/Berlin");
    // In Berlin, 01:00 local standard time (UTC+1) is 00:00 UTC, both in January and in July.
    QCOMPARE(qint64(orv::timestamp_conversion(std::string("2024-07-01"))), utc_seconds(2024, 7, 1, 0));
    QCOMPARE(qint64(orv::timestamp_conversion(std::string("2024-01-15"))), utc_seconds(2024, 1, 15, 0));
}

void tst_misc_utilities::date_text_with_only_minus_signs_throws()
{
    // A text made only of minus signs and dots throws while its number fields are read.
    QVERIFY_EXCEPTION_THROWN(orv::timestamp_conversion(std::string("--.--.----")), std::invalid_argument);
}

void tst_misc_utilities::time_to_text()
{
    const long new_year_1971 = 365L * 24 * 3600;
    // 1970 has 365 days, so 365 days after the epoch is exactly 1971-01-01 00:00 UTC.
    QCOMPARE(orv::timestamp_conversion(new_year_1971, "%Y-%m-%d %H:%M:%S"), std::string("1971-01-01 00:00:00"));

    set_time_zone("Europe/Berlin");
    // The same instant formatted in Berlin is one hour later, in the CET zone.
    QCOMPARE(orv::timestamp_conversion(new_year_1971, "%H:%M %Z"), std::string("01:00 CET"));

    // A timestamp of 0 is formatted as the current time, so the year must be this year or, right
    // after New Year, the previous one.
    const long now = 0;
    const std::string year = orv::timestamp_conversion(now, "%Y");
    QVERIFY(year == std::to_string(QDate::currentDate().year())
            || year == std::to_string(QDate::currentDate().year() - 1)); // across midnight of New Year

    // 99 characters fit the buffer; more give an empty text.
    QCOMPARE(orv::timestamp_conversion(new_year_1971, std::string(99, 'x')), std::string(99, 'x'));
    QCOMPARE(orv::timestamp_conversion(new_year_1971, std::string(100, 'x')), std::string());
}

void tst_misc_utilities::utf8_encode_and_decode_data()
{
    QTest::addColumn<uint>("code_point");
    QTest::addColumn<bytes4>("bytes");
    QTest::addColumn<int>("length");
    // Each row gives the code point, its UTF-8 bytes padded with zeros to four, and how many of
    // them are used.
    QTest::newRow("ASCII") << 0x41u << bytes4{0x41, 0, 0, 0} << 1;
    QTest::newRow("NUL") << 0x0u << bytes4{0, 0, 0, 0} << 1;
    QTest::newRow("two bytes, lowest") << 0x80u << bytes4{0xC2, 0x80, 0, 0} << 2;
    QTest::newRow("e acute") << 0xE9u << bytes4{0xC3, 0xA9, 0, 0} << 2;
    // 0x20AC needs three bytes: 1110 + 0010 gives E2, 10 + 000010 gives 82, and 10 + 101100 gives
    // AC.
    QTest::newRow("euro sign") << 0x20ACu << bytes4{0xE2, 0x82, 0xAC, 0} << 3;
    // Surrogate code points are not rejected by the encoder; D800 gets the plain three-byte form.
    QTest::newRow("surrogate encoded as is") << 0xD800u << bytes4{0xED, 0xA0, 0x80, 0} << 3;
    QTest::newRow("U+FFFF") << 0xFFFFu << bytes4{0xEF, 0xBF, 0xBF, 0} << 3;
    QTest::newRow("emoji") << 0x1F600u << bytes4{0xF0, 0x9F, 0x98, 0x80} << 4;
    QTest::newRow("U+10FFFF") << 0x10FFFFu << bytes4{0xF4, 0x8F, 0xBF, 0xBF} << 4;
}

void tst_misc_utilities::utf8_encode_and_decode()
{
    QFETCH(uint, code_point);
    QFETCH(bytes4, bytes);
    QFETCH(int, length);
    QCOMPARE(orv::unicode_character_to_utf8(code_point), bytes);

    std::unique_ptr<char[]> exact(new char[size_t(length)]);
    std::copy(bytes.begin(), bytes.begin() + length, exact.get());
    char* position = exact.get();
    // Only length bytes are passed and allocated, so the decoder must not read beyond the sequence
    // it decodes.
    QCOMPARE(orv::utf8_to_unicode_character(position, size_t(length)), uint32_t(code_point));
    // The pointer is advanced by exactly the number of bytes consumed.
    QCOMPARE(position - exact.get(), ptrdiff_t(length));
}

void tst_misc_utilities::utf8_decode_rejects_invalid_input_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Each row is a byte sequence the decoder cannot read as one character: a stray continuation
    // byte, a cut sequence, an unused lead byte, or no bytes at all.
    QTest::newRow("lone continuation byte") << QByteArray("\x80", 1);
    QTest::newRow("two-byte lead at the end") << QByteArray("\xC3", 1);
    QTest::newRow("three-byte sequence cut") << QByteArray("\xE2\x82", 2);
    QTest::newRow("four-byte sequence cut") << QByteArray("\xF0\x9F\x98", 3);
    QTest::newRow("lead F8") << QByteArray("\xF8\x80\x80\x80\x80", 5);
    QTest::newRow("lead FF") << QByteArray("\xFF", 1);
    QTest::newRow("nothing left") << QByteArray();
}

void tst_misc_utilities::utf8_decode_rejects_invalid_input()
{
    QFETCH(QByteArray, bytes);
    std::unique_ptr<char[]> exact(new char[size_t(bytes.size()) + 0]);
    std::copy(bytes.begin(), bytes.end(), exact.get());
    char* position = exact.get();
    // Rejection returns 0 and leaves the pointer where it was.
    QCOMPARE(orv::utf8_to_unicode_character(position, size_t(bytes.size())), 0u);
    QCOMPARE(position - exact.get(), ptrdiff_t(0));
}

void tst_misc_utilities::utf16_encode_data()
{
    QTest::addColumn<uint>("code_point");
    QTest::addColumn<units2>("units");
    QTest::newRow("ASCII") << 0x41u << units2{0x41, 0};
    QTest::newRow("below surrogates") << 0xD7FFu << units2{0xD7FF, 0};
    // Surrogate code points cannot be encoded in UTF-16 and give two zero units.
    QTest::newRow("high surrogate") << 0xD800u << units2{0, 0};
    QTest::newRow("low surrogate") << 0xDFFFu << units2{0, 0};
    QTest::newRow("after surrogates") << 0xE000u << units2{0xE000, 0};
    QTest::newRow("U+FFFF") << 0xFFFFu << units2{0xFFFF, 0};
    // 0x10000 minus 0x10000 is 0, so the high unit is D800 + 0 and the low unit is DC00 + 0.
    QTest::newRow("U+10000") << 0x10000u << units2{0xD800, 0xDC00};
    // 0x1F600 minus 0x10000 is 0xF600; its top ten bits, 0x3D, give D83D and its low ten bits,
    // 0x200, give DE00.
    QTest::newRow("emoji") << 0x1F600u << units2{0xD83D, 0xDE00};
    QTest::newRow("U+10FFFF") << 0x10FFFFu << units2{0xDBFF, 0xDFFF};
    // Code points above 0x10FFFF give two zero units.
    QTest::newRow("beyond Unicode") << 0x110000u << units2{0, 0};
}

void tst_misc_utilities::utf16_encode()
{
    QFETCH(uint, code_point);
    QFETCH(units2, units);
    QCOMPARE(orv::unicode_character_to_utf16(code_point), units);
}

void tst_misc_utilities::utf16_decode()
{
    // The buffer holds "A", a surrogate pair, a lone low surrogate and a final high surrogate,
    // decoded in turn from a shared position.
    auto text = exact_copy<wchar_t>({L'A', 0xD83D, 0xDE00, 0xDC00, 0xD800});
    wchar_t* position = text.get();
    QCOMPARE(orv::utf16_to_unicode_character(position, 5), 0x41u);
    // The pair is combined into one code point and moves the position by two units, to index 3.
    QCOMPARE(orv::utf16_to_unicode_character(position, 4), 0x1F600u);
    QCOMPARE(position - text.get(), ptrdiff_t(3));
    // A lone low surrogate comes back unchanged.
    QCOMPARE(orv::utf16_to_unicode_character(position, 2), 0xDC00u);
    // A high surrogate in the last unit: nothing, and no move.
    QCOMPARE(orv::utf16_to_unicode_character(position, 1), 0u);
    // The lone low surrogate moved the position to index 4, and the failed call on the final high
    // surrogate left it there.
    QCOMPARE(position - text.get(), ptrdiff_t(4));
    wchar_t* end = text.get() + 5;
    // A count of 0 at the end of the buffer returns 0 without moving.
    QCOMPARE(orv::utf16_to_unicode_character(end, 0), 0u);
    QCOMPARE(end - text.get(), ptrdiff_t(5));
}

void tst_misc_utilities::utf16_decode_unpaired_high_surrogate_asserts()
{
    auto text = exact_copy<wchar_t>({0xD800, L'A'});
    wchar_t* position = text.get();
    // A failed assertion in the toolkit throws a std::string describing the condition and the
    // function, which the test catches instead of ending the process.
    try {
        orv::utf16_to_unicode_character(position, 2);
        QFAIL("no assertion");
    } catch (std::string const& message) {
        QCOMPARE(message, std::string("assert \"0xDC00<=ptr[1]&&ptr[1]<=0xDFFF\" failed at ../orv_toolkit/orv/misc:198 in "
                                      "uint32_t orv::utf16_to_unicode_character(wchar_t *&, size_t)\n"));
    }
    // The pointer is not moved when the assertion fires.
    QCOMPARE(position - text.get(), ptrdiff_t(0));
}

void tst_misc_utilities::read_dir_lists_entries()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir("folder"));
    // A regular file, a name containing a backslash and a hidden file, all created empty.
    for (const char* name : {"photo.jpg", "back\\slash.txt", ".hidden"}) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // A link to the folder and a link to a target that does not exist.
    QVERIFY(QFile::link(dir.filePath("folder"), dir.filePath("link to folder")));
    QVERIFY(QFile::link(dir.filePath("gone"), dir.filePath("dangling")));

    const std::string base = dir.path().toStdString();
    // The listing must be the same with and without a trailing slash on the folder path.
    for (const std::string& path : {base, base + "/"}) {
        auto entries = orv::read_dir(path);
        // Sorted by name because the test does not rely on the order the listing returns.
        std::sort(entries.begin(), entries.end(),
                  [](orv::dir_entry const& a, orv::dir_entry const& b) { return a.name < b.name; });
        QStringList listed;
        for (auto const& entry : entries) {
            listed << QString("%1|%2|%3")
                          .arg(QString::fromStdString(entry.name), QString::fromStdString(entry.path))
                          .arg(entry.is_dir);
        }
        const QString b = dir.path();
        // Each entry is name, full path and whether it is a folder. The hidden file is listed, the
        // link to a folder counts as a folder, and the dangling link does not.
        QCOMPARE(listed, QStringList({".hidden|" + b + "/.hidden|0",
                                      "back\\slash.txt|" + b + "/back/slash.txt|0",
                                      "dangling|" + b + "/dangling|0",
                                      "folder|" + b + "/folder|1",
                                      "link to folder|" + b + "/link to folder|1",
                                      "photo.jpg|" + b + "/photo.jpg|0"}));
    }
}

void tst_misc_utilities::read_dir_of_missing_or_root_is_empty()
{
    QVERIFY(orv::read_dir("/no/such/folder/anywhere").empty());
    // An empty path and a missing folder both give an empty listing rather than an error.
    QVERIFY(orv::read_dir("").empty());
    // "/" loses its slash and becomes the empty path.
    QVERIFY(orv::read_dir("/").empty());
}

void tst_misc_utilities::current_working_dir_is_the_process_folder()
{
    // Compared with Qt's view of the same process's current directory.
    QCOMPARE(QString::fromStdString(orv::current_working_dir()), QDir::currentPath());
}

void tst_misc_utilities::snprintf_formats_and_cuts_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("repeat");
    QTest::addColumn<QString>("expected");
    QTest::newRow("short") << 100 << 3 << "xxx-42-end";
    // The size counts kept characters, so a size of 5 keeps five of them, "xxx-4".
    QTest::newRow("cut") << 5 << 3 << "xxx-4";
    // A size of 0 gives an empty text.
    QTest::newRow("size 0") << 0 << 3 << "";
    QTest::newRow("long, fits") << 100000 << 70000 << QString(70000, 'x') + "-42-end";
    // 65536 characters are kept exactly, well short of the 70007 the format would produce.
    QTest::newRow("long, cut") << 65536 << 70000 << QString(65536, 'x');
}

void tst_misc_utilities::snprintf_formats_and_cuts()
{
    QFETCH(int, size);
    QFETCH(int, repeat);
    QFETCH(QString, expected);
    const std::string text(size_t(repeat), 'x');
    QCOMPARE(QString::fromStdString(orv::snprintf(size_t(size), "%s-%d-%s", text.c_str(), 42, "end")), expected);
}

QTEST_GUILESS_MAIN(tst_misc_utilities)
#include "tst_misc_utilities.moc"
