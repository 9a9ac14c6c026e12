/*
 * Tests the x86 CPU feature detector and the text helpers for SSE and AVX vector values. The
 * detector runs against the real processor, cross-checked with /proc/cpuinfo, and against
 * fake_cpu, whose register_source answers CPUID leaves from a map and XGETBV from a stored XCR0.
 * cout_capture redirects std::cout so that print(), print_host() and the print_m*i helpers can be
 * read back as lines. flags_in turns those lines into a label-to-Yes/No map. On builds without
 * ORV_HAS_CPU_X86, a single slot skips instead.
 */
#include "orv/cpu_x86.h"
#include "orv/vector_text.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

#include <iostream>
#include <array>
#include <cstring>
#include <map>
#include <sstream>

#ifdef ORV_HAS_CPU_X86

using FeatureDetector::cpu_x86;
using FeatureDetector::register_source;

namespace {

// Captures what is written to std::cout while it lives.
class cout_capture
{
public:
    // text is declared before previous, so the stream exists when its buffer is handed to
    // std::cout here. The destructor puts the old buffer back, so a capture must not outlive the
    // scope it guards.
    cout_capture() : previous(std::cout.rdbuf(text.rdbuf())) {}
    ~cout_capture() { std::cout.rdbuf(previous); }
    QStringList lines() const
    {
        // Printed output ends with a newline, so split leaves one empty string after it. When
        // nothing was printed, the list holds just that empty string and ends up empty.
        QStringList result = QString::fromStdString(text.str()).split('\n');
        result.removeLast();  // after the last end of line
        return result;
    }

private:
    std::ostringstream text;
    std::streambuf* previous;
};

// The report's lines as label -> Yes/No.
std::map<QString, bool> flags_in(const QStringList& report)
{
    std::map<QString, bool> flags;
    // Matches indented "label = Yes" and "label: No" lines. For example, "    AMD         = Yes"
    // gives "AMD" -> true and "    Safe to use AVX:     No" gives "Safe to use AVX" -> false.
    // Section headers such as "CPU Vendor:" have no indent and no Yes/No, so they are skipped.
    static const QRegularExpression flag_line(QStringLiteral("^\\s+(.+?)\\s*[=:]\\s+(Yes|No)$"));
    for (const QString& line : report) {
        const auto match = flag_line.match(line);
        if (match.hasMatch())
            flags[match.captured(1)] = match.captured(2) == QLatin1String("Yes");
    }
    return flags;
}

// Returns the words of the first line starting with "flags". The set is empty when the file cannot
// be opened or has no such line, and the caller treats that as a reason to skip.
QSet<QString> cpuinfo_flags()
{
    QFile file(QStringLiteral("/proc/cpuinfo"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.startsWith("flags")) {
            // With no ':' on the line, indexOf gives -1, so mid(0) keeps the whole line.
            const QStringList words = QString::fromLatin1(line.mid(line.indexOf(':') + 1)).split(' ', Qt::SkipEmptyParts);
            return QSet<QString>(words.begin(), words.end());
        }
    }
    return {};
}

// A processor made up of register values: leaf -> EAX, EBX, ECX, EDX.
struct fake_cpu
{
    // Leaves missing from the map read as four zero registers, which the detector sees as every
    // bit cleared.
    std::map<unsigned, std::array<unsigned, 4>> leaves;
    std::uint64_t xcr0 = 0;
    // Mutable because the XGETBV lambda captures a const this yet counts its calls. The counter
    // lets a test prove XGETBV was never issued.
    mutable int xgetbv_calls = 0;

    register_source source() const
    {
        return {[this](int* out, int leaf) {
                    const auto it = leaves.find(unsigned(leaf));
                    for (int i = 0; i < 4; ++i)
                        out[i] = it == leaves.end() ? 0 : int(it->second[size_t(i)]);
                },
                [this](unsigned int) {
                    ++xgetbv_calls;
                    return xcr0;
                }};
    }

    // The 12 vendor characters are split into three 32-bit words. The first register of leaf 0
    // holds highest_leaf, which the detector uses as its limit for basic leaves.
    void vendor(const char (&text)[13], unsigned highest_leaf)
    {
        unsigned regs[3];
        std::memcpy(regs, text, 12);
        leaves[0] = {highest_leaf, regs[0], regs[2], regs[1]};  // EBX, EDX, ECX order
    }
};

// Every bit of a register set, so each feature flag that reads a reachable leaf turns true.
constexpr unsigned all_bits = 0xFFFFFFFFu;

} // namespace

class tst_cpu_report : public QObject
{
    Q_OBJECT
private slots:
    void report_lists_what_cpuinfo_confirms();
    void report_has_its_layout();
    void vendor_data();
    void vendor();
    void leaf_limits_leave_flags_false();
    void os_support_decides_the_summary_data();
    void os_support_decides_the_summary();
    void vector_text_data();
    void vector_text();
    void vector_text_256();
};

void tst_cpu_report::report_lists_what_cpuinfo_confirms()
{
    const QSet<QString> cpuinfo = cpuinfo_flags();
    if (cpuinfo.isEmpty())
        QSKIP("/proc/cpuinfo lists no flags here");

    // print_host() reports the processor this test runs on, so its flags can only be compared with
    // what the kernel lists for that same processor.
    cout_capture capture;
    cpu_x86::print_host();
    const std::map<QString, bool> report = flags_in(capture.lines());

    // Report label -> /proc/cpuinfo flag. Features the kernel may hide or
    // rename (MPX, PREFETCHWT1, ABM on some hypervisors) are left out.
    const std::map<QString, QString> confirmed_by = {
        {"MMX", "mmx"},         {"x64", "lm"},          {"RDRAND", "rdrand"},     {"BMI1", "bmi1"},
        {"BMI2", "bmi2"},       {"ADX", "adx"},         {"SSE", "sse"},           {"SSE2", "sse2"},
        {"SSE3", "pni"},        {"SSSE3", "ssse3"},     {"SSE4.1", "sse4_1"},     {"SSE4.2", "sse4_2"},
        {"AES-NI", "aes"},      {"SHA", "sha_ni"},      {"AVX", "avx"},           {"FMA3", "fma"},
        {"AVX2", "avx2"},       {"AVX512-F", "avx512f"}, {"AVX512-CD", "avx512cd"}, {"AVX512-VL", "avx512vl"},
        {"AVX512-BW", "avx512bw"}, {"AVX512-DQ", "avx512dq"}, {"AVX512-IFMA", "avx512ifma"},
        {"AVX512-VBMI", "avx512vbmi"},
    };
    // Each label must appear in the report, and its Yes/No must match whether the kernel lists the
    // paired flag.
    for (const auto& [label, flag] : confirmed_by) {
        QVERIFY2(report.count(label), qPrintable(label));
        QVERIFY2(report.at(label) == cpuinfo.contains(flag),
                 qPrintable(QStringLiteral("%1 reported %2, /proc/cpuinfo %3")
                                .arg(label, report.at(label) ? "Yes" : "No", cpuinfo.contains(flag) ? "has it" : "not")));
    }
    // The kernel lists AVX only when it saves the AVX state.
    QCOMPARE(report.at("Safe to use AVX"), cpuinfo.contains("avx"));
    QCOMPARE(report.at("OS AVX"), cpuinfo.contains("avx"));

    // A freshly built detector must agree with the shared instance(), and the static vendor and OS
    // checks must agree with its fields.
    const cpu_x86 fresh;
    QCOMPARE(&cpu_x86::instance(), &cpu_x86::instance());
    QCOMPARE(fresh.has_sse2, cpu_x86::instance().has_sse2);
    QCOMPARE(cpu_x86::get_vendor_string() == "AuthenticAMD", fresh.is_amd);
    QCOMPARE(cpu_x86::get_vendor_string() == "GenuineIntel", fresh.is_intel);
    QCOMPARE(cpu_x86::detect_OS_AVX(), fresh.os_avx);
    QCOMPARE(cpu_x86::detect_OS_AVX512(), fresh.os_avx512);
    // Holds on any x86-64 host, which is the only place this branch is compiled.
    QVERIFY(fresh.os_x64);
}

void tst_cpu_report::report_has_its_layout()
{
    // No leaves at all, so detect_from leaves every flag false. Only the two fields set by hand
    // below print Yes.
    fake_cpu none;
    cpu_x86 cpu;
    cpu.detect_from(none.source());
    cpu.has_sse42 = true;
    cpu.is_amd = true;

    cout_capture capture;
    cpu.print();
    const QStringList lines = capture.lines();
    // Each block is a header, its indented flags, then a blank line. The indices below pin where
    // the hardware block and its three SIMD subsections fall in the 52 lines.
    QCOMPARE(lines.mid(0, 4), (QStringList{"CPU Vendor:", "    AMD         = Yes", "    Intel       = No", ""}));
    QCOMPARE(lines.mid(4, 4), (QStringList{"OS Features:", "    OS AVX      = No", "    OS AVX512   = No", ""}));
    QCOMPARE(lines.at(8), QStringLiteral("Hardware Features:"));
    QCOMPARE(lines.at(16), QStringLiteral("    MPX         = No"));
    QCOMPARE(lines.at(17), QStringLiteral("    PREFETCHWT1 = No"));
    QCOMPARE(lines.at(19), QStringLiteral("SIMD: 128-bit"));
    QCOMPARE(lines.at(24), QStringLiteral("    SSE4a       = No"));
    QCOMPARE(lines.at(26), QStringLiteral("    SSE4.2      = Yes"));
    QCOMPARE(lines.at(30), QStringLiteral("SIMD: 256-bit"));
    QCOMPARE(lines.at(37), QStringLiteral("SIMD: 512-bit"));
    QCOMPARE(lines.at(47), QString());
    QCOMPARE(lines.mid(48, 4), (QStringList{"Summary:", "    Safe to use AVX:     No", "    Safe to use AVX512:  No", ""}));
    QCOMPARE(lines.size(), 52);
}

void tst_cpu_report::vendor_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("amd");
    QTest::addColumn<bool>("intel");
    QTest::newRow("Intel") << QByteArray("GenuineIntel") << false << true;
    QTest::newRow("AMD") << QByteArray("AuthenticAMD") << true << false;
    QTest::newRow("other") << QByteArray("HygonGenuine") << false << false;
    // The name is cut short by zero bytes, so it matches neither known vendor.
    QTest::newRow("short") << QByteArray("Genuine\0\0\0\0\0", 12) << false << false;
}

void tst_cpu_report::vendor()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, amd);
    QFETCH(bool, intel);
    fake_cpu cpu;
    // 13 bytes so that the array fits the char[13] parameter of vendor(). Only the first 12 are
    // copied, and the last stays zero.
    char name[13] = {};
    std::memcpy(name, text.constData(), 12);
    cpu.vendor(name, 1);
    cpu_x86 detected;
    detected.detect_from(cpu.source());
    QCOMPARE(detected.is_amd, amd);
    QCOMPARE(detected.is_intel, intel);
}

void tst_cpu_report::leaf_limits_leave_flags_false()
{
    // Every feature bit set, but leaf 7 and leaf 0x80000001 out of reach.
    fake_cpu cpu;
    // Highest basic leaf 6 and highest extended leaf 0x80000000 (set below). The detector must not
    // read leaf 7 or leaf 0x80000001 even though both hold all_bits.
    cpu.vendor("GenuineIntel", 6);
    cpu.leaves[1] = {0, 0, all_bits & ~(1u << 27), all_bits};  // no OSXSAVE
    cpu.leaves[7] = {0, all_bits, all_bits, all_bits};
    cpu.leaves[0x80000000u] = {0x80000000u, 0, 0, 0};
    cpu.leaves[0x80000001u] = {0, 0, all_bits, all_bits};
    cpu_x86 detected;
    detected.detect_from(cpu.source());
    QVERIFY(detected.has_sse42 && detected.has_avx && detected.has_mmx && detected.has_rdrand);
    QVERIFY(!detected.has_avx2 && !detected.has_avx512_f && !detected.has_prefetchwt1 && !detected.has_sha);
    QVERIFY(!detected.has_x64 && !detected.has_abm && !detected.has_sse4a && !detected.has_xop && !detected.has_fma4);
    // With the OSXSAVE bit clear, the detector must decide os_avx without calling XGETBV.
    QCOMPARE(cpu.xgetbv_calls, 0);  // never read without OSXSAVE
    QVERIFY(!detected.os_avx);

    // Raising both limits by one makes the same leaves reachable, and their flags turn on.
    cpu.leaves[0][0] = 7;
    cpu.leaves[0x80000000u][0] = 0x80000001u;
    detected.detect_from(cpu.source());
    QVERIFY(detected.has_avx2 && detected.has_avx512_vbmi && detected.has_prefetchwt1 && detected.has_avx512_vl);
    QVERIFY(detected.has_x64 && detected.has_abm && detected.has_sse4a && detected.has_xop && detected.has_fma4);

    // Single bits land in their own flags.
    cpu.leaves[1] = {0, 0, 1u << 19, 1u << 26};
    cpu.leaves[7] = {0, 1u << 29, 0, 0};
    cpu.leaves[0x80000001u] = {0, 0, 0, 1u << 29};
    // The same object is detected again. has_sse42, true after the first pass, must come back
    // false, so detect_from recomputes every flag rather than only setting new ones.
    detected.detect_from(cpu.source());
    // The assertions expect leaf 1 ECX bit 19 to mean SSE4.1 only and EDX bit 26 to mean SSE2
    // only. Leaf 7 EBX bit 29 and leaf 0x80000001 EDX bit 29 are likewise checked against SHA and
    // x64.
    QVERIFY(detected.has_sse41 && !detected.has_sse42 && detected.has_sse2 && !detected.has_sse);
    QVERIFY(detected.has_sha && !detected.has_avx2);
    QVERIFY(detected.has_x64 && !detected.has_abm);
}

void tst_cpu_report::os_support_decides_the_summary_data()
{
    QTest::addColumn<quint64>("xcr0");
    QTest::addColumn<bool>("os_avx");
    QTest::addColumn<bool>("os_avx512");
    // Only the XCR0 value varies. The CPUID bits set below stay the same, so the summary follows
    // from what the OS saves, not from what the hardware has.
    QTest::newRow("no state saved") << quint64(0x1) << false << false;
    QTest::newRow("SSE only") << quint64(0x3) << false << false;
    QTest::newRow("AVX") << quint64(0x7) << true << false;
    QTest::newRow("AVX without ZMM16-31") << quint64(0x67) << true << false;
    QTest::newRow("AVX-512") << quint64(0xE7) << true << true;
}

void tst_cpu_report::os_support_decides_the_summary()
{
    QFETCH(quint64, xcr0);
    QFETCH(bool, os_avx);
    QFETCH(bool, os_avx512);
    fake_cpu cpu;
    cpu.vendor("AuthenticAMD", 7);
    // OSXSAVE and the AVX bit in leaf 1 ECX, plus the leaf 7 EBX bit that the check below expects
    // as AVX512-F.
    cpu.leaves[1] = {0, 0, (1u << 27) | (1u << 28), 0};
    cpu.leaves[7] = {0, 1u << 16, 0, 0};
    cpu.xcr0 = xcr0;
    cpu_x86 detected;
    detected.detect_from(cpu.source());
    QCOMPARE(detected.os_avx, os_avx);
    QCOMPARE(detected.os_avx512, os_avx512);
    QVERIFY(detected.has_avx && detected.has_avx512_f);

    cout_capture capture;
    detected.print();
    const auto report = flags_in(capture.lines());
    // The hardware flag stays Yes in every row, while the "OS AVX" line and both "Safe to use"
    // lines follow XCR0.
    QCOMPARE(report.at("AVX"), true);
    QCOMPARE(report.at("OS AVX"), os_avx);
    QCOMPARE(report.at("Safe to use AVX"), os_avx);
    QCOMPARE(report.at("Safe to use AVX512"), os_avx512);
}

void tst_cpu_report::vector_text_data()
{
    QTest::addColumn<QVector<quint32>>("lanes");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << QVector<quint32>{0, 0, 0, 0}
                          << "0x00000000,0x00000000,0x00000000,0x00000000 0,0,0,0";
    // Each lane prints its bytes in memory order, lowest first. For example, 1 prints as
    // 0x01000000 and 256 (bytes 00 01 00 00) as 0x00010000, while the decimal part keeps the
    // lane's value.
    QTest::newRow("lowest byte first") << QVector<quint32>{1, 0x0A0B0C0D, 0xFFFFFFFF, 256}
                                       << "0x01000000,0x0D0C0B0A,0xFFFFFFFF,0x00010000 1,168496141,4294967295,256";
}

void tst_cpu_report::vector_text()
{
    QFETCH(QVector<quint32>, lanes);
    QFETCH(QString, text);
    // _mm_set_epi32 takes the highest lane first, so lanes[0] ends up in the lowest lane.
    const __m128i value = _mm_set_epi32(int(lanes[3]), int(lanes[2]), int(lanes[1]), int(lanes[0]));
    QCOMPARE(QString::fromStdString(stringify_m128i(value)), text);
    // The named form prefixes "name: " and leaves a trailing space after the value.
    QCOMPARE(QString::fromStdString(stringify_m128i("xmm0", value)), "xmm0: " + text + " ");

    cout_capture capture;
    print_m128i(value);
    // print_m128i writes the same text followed by one newline.
    QCOMPARE(capture.lines(), QStringList{text});
}

// Everything here is built without AVX, so the values pass the same way.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"
void tst_cpu_report::vector_text_256()
{
    // The last lane has only its top bit set. It prints as 0x00000080 and, as an unsigned value,
    // 2147483648.
    alignas(32) quint32 lanes[8] = {1, 2, 3, 4, 5, 6, 7, 0x80000000u};
    __m256i value;
    std::memcpy(&value, lanes, sizeof value);
    const QString text = QStringLiteral(
        "0x01000000,0x02000000,0x03000000,0x04000000,0x05000000,0x06000000,0x07000000,0x00000080 "
        "1,2,3,4,5,6,7,2147483648");
    QCOMPARE(QString::fromStdString(stringify_m256i(value)), text);
    QCOMPARE(QString::fromStdString(stringify_m256i("ymm1", value)), "ymm1: " + text + " ");
    cout_capture capture;
    print_m256i(value);
    QCOMPARE(capture.lines(), QStringList{text});
}
#pragma GCC diagnostic pop

QTEST_MAIN(tst_cpu_report)

#else

// Not an x86-64 build: there is no CPU feature report to test.
class tst_cpu_report : public QObject
{
    Q_OBJECT
private slots:
    // Keeps the test binary runnable on other architectures, where it reports a skip instead of
    // failing to build.
    void not_built_here() { QSKIP("The CPU feature report is built for x86-64 only."); }
};

QTEST_MAIN(tst_cpu_report)

#endif

#include "tst_cpu_report.moc"
