#pragma once

// Printing the benchmark's figures: one line per measured stretch, medians
// over rounds, ratios checked against their targets.

#include "bench_measure.h"

#include <QString>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace bench {

inline double median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

// Each figure of the spans separately, as its median over the rounds.
inline span median(const std::vector<span>& spans)
{
    std::vector<double> wall, own, child;
    for (const span& s : spans) {
        wall.push_back(s.wall);
        own.push_back(s.own_cpu);
        child.push_back(s.child_cpu);
    }
    return {median(wall), median(own), median(child)};
}

// The median of the rounds' ratios of one figure: each round's pair was
// measured side by side, so this compares like with like even when the
// machine's speed differed between rounds.
inline double median_ratio(const std::vector<span>& numerators, const std::vector<span>& denominators,
                           double span::*figure = &span::wall)
{
    std::vector<double> ratios;
    for (size_t round = 0; round < numerators.size() && round < denominators.size(); ++round) {
        if (denominators[round].*figure > 0)
            ratios.push_back(numerators[round].*figure / denominators[round].*figure);
    }
    return median(ratios);
}

inline void print_header()
{
    std::printf("%-28s %9s %9s %10s %8s %12s\n", "", "wall s", "ms/file", "own CPU s", "CPU %", "ExifTool s");
}

// own_cpu_known is false for the command line, where no Datewell process runs.
inline void print_span(const char* label, const span& s, int files, bool own_cpu_known = true)
{
    const double per_file_ms = files > 0 ? s.wall * 1000.0 / files : 0.0;
    if (own_cpu_known) {
        std::printf("%-28s %9.2f %9.2f %10.2f %7.1f%% %12.2f\n", label, s.wall, per_file_ms, s.own_cpu,
                    s.wall > 0 ? 100.0 * s.own_cpu / s.wall : 0.0, s.child_cpu);
    } else {
        std::printf("%-28s %9.2f %9.2f %10s %8s %12.2f\n", label, s.wall, per_file_ms, "-", "-", s.child_cpu);
    }
}

// "name = 1.07 (target <= 1.15: met)"; no target when limit is 0.
inline void print_ratio(const char* name, double value, double limit)
{
    if (limit > 0)
        std::printf("  %-40s %6.2f   (target <= %.2f: %s)\n", name, value, limit, value <= limit ? "met" : "MISSED");
    else
        std::printf("  %-40s %6.2f\n", name, value);
}

// The ratio of each round, in the order the rounds ran; the medians above
// hide how far a busy machine spread them.
inline void print_round_ratios(const char* name, const std::vector<span>& numerators,
                               const std::vector<span>& denominators)
{
    std::printf("  %-40s", name);
    for (size_t round = 0; round < numerators.size() && round < denominators.size(); ++round)
        std::printf(" %6.2f", denominators[round].wall > 0 ? numerators[round].wall / denominators[round].wall : 0.0);
    std::printf("\n");
}

inline void print_share(const char* name, const span& s, double limit_percent)
{
    const double percent = s.wall > 0 ? 100.0 * s.own_cpu / s.wall : 0.0;
    std::printf("  %-40s %5.1f%%   (target < %.0f%%: %s)\n", name, percent, limit_percent,
                percent < limit_percent ? "met" : "MISSED");
}

} // namespace bench
