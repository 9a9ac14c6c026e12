#pragma once

// Which x86-64 instruction-set extensions the processor offers and which of
// them the operating system enables. Built on x86-64 only.
#if defined(__x86_64__) || defined(_M_X64)
#define ORV_HAS_CPU_X86 1

#include <cstdint>
#include <functional>
#include <string>

namespace FeatureDetector {

// The extended control register `index` (EDX high, EAX low). Only valid when
// CPUID reports OSXSAVE.
std::uint64_t xgetbv(unsigned int index);

// Where detection reads its registers from: the processor itself, or a
// prepared table in tests.
struct register_source
{
    std::function<void(int* out, int leaf)> cpuid;  // EAX, EBX, ECX, EDX
    std::function<std::uint64_t(unsigned int)> xgetbv;
};

struct cpu_x86
{
    bool is_amd = false;
    bool is_intel = false;

    bool os_x64 = false;
    bool os_avx = false;
    bool os_avx512 = false;

    bool has_mmx = false;
    bool has_x64 = false;
    bool has_abm = false;
    bool has_rdrand = false;
    bool has_bmi1 = false;
    bool has_bmi2 = false;
    bool has_adx = false;
    bool has_prefetchwt1 = false;
    bool has_mpx = false;

    bool has_sse = false;
    bool has_sse2 = false;
    bool has_sse3 = false;
    bool has_ssse3 = false;
    bool has_sse41 = false;
    bool has_sse42 = false;
    bool has_sse4a = false;
    bool has_aes = false;
    bool has_sha = false;

    bool has_avx = false;
    bool has_xop = false;
    bool has_fma3 = false;
    bool has_fma4 = false;
    bool has_avx2 = false;

    bool has_avx512_f = false;
    bool has_avx512_pf = false;
    bool has_avx512_er = false;
    bool has_avx512_cd = false;
    bool has_avx512_vl = false;
    bool has_avx512_bw = false;
    bool has_avx512_dq = false;
    bool has_avx512_ifma = false;
    bool has_avx512_vbmi = false;

    cpu_x86();

    // Runs CPUID with `leaf` in EAX and 0 in ECX; stores EAX, EBX, ECX, EDX.
    static void cpuid(int* out, int leaf);
    static bool detect_OS_x64();
    static bool detect_OS_AVX();
    static bool detect_OS_AVX512();
    static std::string get_vendor_string();

    void detect_host();
    // Clears the flags and fills them from the given registers; detect_host()
    // uses the processor's.
    void detect_from(const register_source& registers);

    // Writes "<label>Yes" or "<label>No" as one line to standard output.
    static void print(const char* label, bool value);
    // Writes the whole report to standard output.
    void print() const;

    static const cpu_x86& instance();
    static void print_host();

private:
    struct undetected
    {
    };
    explicit cpu_x86(undetected) {}
};

} // namespace FeatureDetector

#endif
