// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <cstdio>
#include <vector>

// The figures every benchmark prints: the median of its runs beside the
// floor's, measured in the same run, and their ratio against the goal. A row
// starts with "| " so that scripts/bench.sh can gather the rows of all
// benchmarks into one table.
namespace bench {

inline constexpr double kMb = 1024.0 * 1024.0;

inline double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    if (n == 0)
        return 0;
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// One row: what was measured, norbea's median, the floor's, their ratio and the goal.
inline bool printRow(const char* figure, const char* unit, double norbea, double floor,
                     double goal) {
    const double ratio = floor > 0 ? norbea / floor : 0;
    const bool met = floor > 0 && ratio <= goal;
    std::printf("| %s | %.1f %s | %.1f %s | %.2f | <= %.2f %s |\n", figure, norbea, unit, floor,
                unit, ratio, goal, met ? "met" : "MISSED");
    std::fflush(stdout);
    return met;
}

// One row whose goal was given up for another figure, named in `forWhat`
// (the README shows the trade): its ratio is shown against the goal, and it
// fails no run.
inline void printTradedRow(const char* figure, const char* unit, double norbea, double floor,
                           double goal, const char* forWhat) {
    const double ratio = floor > 0 ? norbea / floor : 0;
    std::printf("| %s | %.1f %s | %.1f %s | %.2f | <= %.2f %s, traded for %s |\n", figure, norbea,
                unit, floor, unit, ratio, goal, ratio <= goal ? "met" : "not met", forWhat);
    std::fflush(stdout);
}

// One row shown beside another that holds the goal, with `why` it holds
// none itself: it fails no run.
inline void printShownRow(const char* figure, const char* unit, double norbea, double floor,
                          const char* why) {
    const double ratio = floor > 0 ? norbea / floor : 0;
    std::printf("| %s | %.1f %s | %.1f %s | %.2f | none: %s |\n", figure, norbea, unit, floor, unit,
                ratio, why);
    std::fflush(stdout);
}

// One row for a figure near zero (CPU while idle), where a ratio says little:
// met while norbea's median is at most `allowance` above the floor's.
inline bool printAllowanceRow(const char* figure, const char* unit, double norbea, double floor,
                              double allowance) {
    const bool met = norbea <= floor + allowance;
    std::printf("| %s | %.1f %s | %.1f %s | %+.1f | <= floor %+.1f %s |\n", figure, norbea, unit,
                floor, unit, norbea - floor, allowance, met ? "met" : "MISSED");
    std::fflush(stdout);
    return met;
}

}  // namespace bench
