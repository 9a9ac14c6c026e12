/*
 * Everything here is compiled only on x86-64. detect_from reads the CPUID leaves and XCR0 through
 * a register_source, so tests can feed in tables while the host path runs the real instructions. A
 * flag whose leaf the processor does not report stays false. print builds the report as lines and
 * writes them under the console mutex. instance runs host detection once and keeps the result.
 */
#include "orv/cpu_x86.h"

#ifdef ORV_HAS_CPU_X86

#include "orv/message_handler.h"

#include <QMutexLocker>

#include <cpuid.h>

#include <cstring>
#include <iostream>
#include <vector>

namespace FeatureDetector {

namespace {

// Positions of the four registers in the four-int arrays that cpuid fills.
enum reg { eax, ebx, ecx, edx };

constexpr int leaf_vendor = 0;
constexpr int leaf_features = 1;
constexpr int leaf_extended_features = 7;
// Extended leaves are stored as int but converted back to unsigned in cpuid and in the
// extended-leaf comparison.
constexpr int leaf_extended_max = int(0x80000000u);
constexpr int leaf_amd_features = int(0x80000001u);

// 0x6 covers XCR0 bits 1 and 2, and 0xE6 adds bits 5 to 7. Every bit of the mask must be set,
// which is why the checks compare the masked value with the mask itself.
constexpr std::uint64_t xcr0_sse_avx = 0x6;
constexpr std::uint64_t xcr0_avx512 = 0xE6;

bool bit(int value, int index)
{
    return (unsigned(value) >> index) & 1u;
}

// ECX bit 27 (OSXSAVE) and bit 28 (AVX) must both be set. This also guards every xgetbv call,
// which is valid only with OSXSAVE.
bool os_saves_avx(const int* leaf1)
{
    return bit(leaf1[ecx], 27) && bit(leaf1[ecx], 28);
}

std::string vendor_of(const int* leaf0)
{
    // 13 bytes hold the 12 characters plus a NUL. The registers go in EBX, EDX, ECX order. The
    // string stops at the first NUL byte, so it can be shorter than 12.
    char text[13] = {};
    std::memcpy(text, &leaf0[ebx], 4);
    std::memcpy(text + 4, &leaf0[edx], 4);
    std::memcpy(text + 8, &leaf0[ecx], 4);
    return std::string(text);
}

const register_source& host_registers()
{
    static const register_source source{&cpu_x86::cpuid, &xgetbv};
    return source;
}

void write_lines(const std::vector<std::string>& lines)
{
    // Holds the shared console lock so that lines written from other threads cannot land in the
    // middle of the report.
    QMutexLocker lock(orv::console_mutex());
    for (const std::string& line : lines)
        std::cout << line << std::endl;
}

std::string flag_line(const char* label, bool value)
{
    return std::string(label) + (value ? "Yes" : "No");
}

} // namespace

std::uint64_t xgetbv(unsigned int index)
{
    std::uint32_t low = 0;
    std::uint32_t high = 0;
    // ECX selects the register, and the 64-bit result comes back split across EDX (high) and EAX
    // (low).
    __asm__ __volatile__("xgetbv" : "=a"(low), "=d"(high) : "c"(index));
    return (std::uint64_t(high) << 32) | low;
}

void cpu_x86::cpuid(int* out, int leaf)
{
    unsigned int a = 0, b = 0, c = 0, d = 0;
    // Subleaf 0 is always passed, which is what leaf 7's feature bits need.
    __cpuid_count(unsigned(leaf), 0, a, b, c, d);
    out[eax] = int(a);
    out[ebx] = int(b);
    out[ecx] = int(c);
    out[edx] = int(d);
}

bool cpu_x86::detect_OS_x64()
{
    // The file is built only for x86-64, so this returns true unconditionally.
    return true;
}

bool cpu_x86::detect_OS_AVX()
{
    int leaf1[4];
    cpuid(leaf1, leaf_features);
    // && skips xgetbv when OSXSAVE or AVX is not reported.
    return os_saves_avx(leaf1) && (xgetbv(0) & xcr0_sse_avx) == xcr0_sse_avx;
}

bool cpu_x86::detect_OS_AVX512()
{
    return detect_OS_AVX() && (xgetbv(0) & xcr0_avx512) == xcr0_avx512;
}

std::string cpu_x86::get_vendor_string()
{
    int leaf0[4];
    cpuid(leaf0, leaf_vendor);
    return vendor_of(leaf0);
}

cpu_x86::cpu_x86()
{
    detect_host();
}

void cpu_x86::detect_host()
{
    detect_from(host_registers());
}

// Resets every flag first, through the private undetected constructor, so that a repeated call
// keeps nothing from an earlier one.
void cpu_x86::detect_from(const register_source& registers)
{
    *this = cpu_x86(undetected{});
    os_x64 = detect_OS_x64();

    int leaf1[4];
    // Leaf 1 is read before the highest leaf is known because the OS checks need it. Its feature
    // bits are used only when highest_leaf > 0.
    registers.cpuid(leaf1, leaf_features);
    if (os_saves_avx(leaf1)) {
        const std::uint64_t xcr0 = registers.xgetbv(0);
        os_avx = (xcr0 & xcr0_sse_avx) == xcr0_sse_avx;
        // AVX-512 state counts only if AVX state does too.
        os_avx512 = os_avx && (xcr0 & xcr0_avx512) == xcr0_avx512;
    }

    int leaf0[4];
    registers.cpuid(leaf0, leaf_vendor);
    // Leaf 0's EAX is the highest standard leaf the processor answers.
    const int highest_leaf = leaf0[eax];
    const std::string vendor = vendor_of(leaf0);
    // The length test rejects vendor strings that a NUL byte cut short.
    if (vendor.size() == 12) {
        if (vendor == "GenuineIntel")
            is_intel = true;
        else if (vendor == "AuthenticAMD")
            is_amd = true;
    }

    int extended[4];
    registers.cpuid(extended, leaf_extended_max);
    const unsigned highest_extended_leaf = unsigned(extended[eax]);

    if (highest_leaf > 0) {
        has_mmx = bit(leaf1[edx], 23);
        has_sse = bit(leaf1[edx], 25);
        has_sse2 = bit(leaf1[edx], 26);
        has_sse3 = bit(leaf1[ecx], 0);
        has_ssse3 = bit(leaf1[ecx], 9);
        has_sse41 = bit(leaf1[ecx], 19);
        has_sse42 = bit(leaf1[ecx], 20);
        has_aes = bit(leaf1[ecx], 25);
        has_avx = bit(leaf1[ecx], 28);
        has_fma3 = bit(leaf1[ecx], 12);
        has_rdrand = bit(leaf1[ecx], 30);
    }
    // Leaf 7 is read only when reported. Otherwise AVX2, BMI, SHA and every AVX-512 flag stay
    // false.
    if (highest_leaf >= leaf_extended_features) {
        int leaf7[4];
        registers.cpuid(leaf7, leaf_extended_features);
        has_avx2 = bit(leaf7[ebx], 5);
        has_bmi1 = bit(leaf7[ebx], 3);
        has_bmi2 = bit(leaf7[ebx], 8);
        has_adx = bit(leaf7[ebx], 19);
        has_mpx = bit(leaf7[ebx], 14);
        has_sha = bit(leaf7[ebx], 29);
        has_prefetchwt1 = bit(leaf7[ecx], 0);
        has_avx512_f = bit(leaf7[ebx], 16);
        has_avx512_cd = bit(leaf7[ebx], 28);
        has_avx512_pf = bit(leaf7[ebx], 26);
        has_avx512_er = bit(leaf7[ebx], 27);
        has_avx512_vl = bit(leaf7[ebx], 31);
        has_avx512_bw = bit(leaf7[ebx], 30);
        has_avx512_dq = bit(leaf7[ebx], 17);
        has_avx512_ifma = bit(leaf7[ebx], 21);
        has_avx512_vbmi = bit(leaf7[ecx], 1);
    }
    // Leaf 0x80000001 is read only when the extended maximum reaches it. has_x64 comes from its
    // EDX bit 29.
    if (highest_extended_leaf >= unsigned(leaf_amd_features)) {
        int amd[4];
        registers.cpuid(amd, leaf_amd_features);
        has_x64 = bit(amd[edx], 29);
        has_abm = bit(amd[ecx], 5);
        has_sse4a = bit(amd[ecx], 6);
        has_fma4 = bit(amd[ecx], 16);
        has_xop = bit(amd[ecx], 11);
    }
}

void cpu_x86::print(const char* label, bool value)
{
    write_lines({flag_line(label, value)});
}

void cpu_x86::print() const
{
    // The summary lines need both the hardware bit and the OS flag.
    const std::vector<std::string> lines = {
        "CPU Vendor:",
        flag_line("    AMD         = ", is_amd),
        flag_line("    Intel       = ", is_intel),
        "",
        "OS Features:",
        flag_line("    OS AVX      = ", os_avx),
        flag_line("    OS AVX512   = ", os_avx512),
        "",
        "Hardware Features:",
        flag_line("    MMX         = ", has_mmx),
        flag_line("    x64         = ", has_x64),
        flag_line("    ABM         = ", has_abm),
        flag_line("    RDRAND      = ", has_rdrand),
        flag_line("    BMI1        = ", has_bmi1),
        flag_line("    BMI2        = ", has_bmi2),
        flag_line("    ADX         = ", has_adx),
        flag_line("    MPX         = ", has_mpx),
        flag_line("    PREFETCHWT1 = ", has_prefetchwt1),
        "",
        "SIMD: 128-bit",
        flag_line("    SSE         = ", has_sse),
        flag_line("    SSE2        = ", has_sse2),
        flag_line("    SSE3        = ", has_sse3),
        flag_line("    SSSE3       = ", has_ssse3),
        flag_line("    SSE4a       = ", has_sse4a),
        flag_line("    SSE4.1      = ", has_sse41),
        flag_line("    SSE4.2      = ", has_sse42),
        flag_line("    AES-NI      = ", has_aes),
        flag_line("    SHA         = ", has_sha),
        "",
        "SIMD: 256-bit",
        flag_line("    AVX         = ", has_avx),
        flag_line("    XOP         = ", has_xop),
        flag_line("    FMA3        = ", has_fma3),
        flag_line("    FMA4        = ", has_fma4),
        flag_line("    AVX2        = ", has_avx2),
        "",
        "SIMD: 512-bit",
        flag_line("    AVX512-F    = ", has_avx512_f),
        flag_line("    AVX512-CD   = ", has_avx512_cd),
        flag_line("    AVX512-PF   = ", has_avx512_pf),
        flag_line("    AVX512-ER   = ", has_avx512_er),
        flag_line("    AVX512-VL   = ", has_avx512_vl),
        flag_line("    AVX512-BW   = ", has_avx512_bw),
        flag_line("    AVX512-DQ   = ", has_avx512_dq),
        flag_line("    AVX512-IFMA = ", has_avx512_ifma),
        flag_line("    AVX512-VBMI = ", has_avx512_vbmi),
        "",
        "Summary:",
        flag_line("    Safe to use AVX:     ", has_avx && os_avx),
        flag_line("    Safe to use AVX512:  ", has_avx512_f && os_avx512),
        "",
    };
    write_lines(lines);
}

const cpu_x86& cpu_x86::instance()
{
    // Built on the first call, so detection runs once and every caller shares the same flags.
    static const cpu_x86 host;
    return host;
}

void cpu_x86::print_host()
{
    instance().print();
}

} // namespace FeatureDetector

#endif
