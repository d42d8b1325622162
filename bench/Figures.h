#pragma once
// How the benchmarks print a figure: measured in several runs of the same program, shown as
// minimum / median / maximum with its goal beside it, so one lucky or unlucky run on a shared
// machine cannot pass for the figure.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace Bench {

struct Spread {
    double min = 0, median = 0, max = 0;
    int runs = 0;
};

inline Spread SpreadOf(std::vector<double> values) {
    Spread s;
    if (values.empty()) return s;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    s.min = values.front();
    s.max = values.back();
    s.median = n % 2 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
    s.runs = static_cast<int>(n);
    return s;
}

// "label   median (min-max, N runs)   goal ...: met"; `goal` empty for a figure shown for comparison.
// `met` is judged on the median.
inline void Print(const std::string& label, const Spread& s, const char* format, const std::string& goal = "",
                  bool met = true) {
    char median[32], low[32], high[32];
    std::snprintf(median, sizeof median, format, s.median);
    std::snprintf(low, sizeof low, format, s.min);
    std::snprintf(high, sizeof high, format, s.max);
    std::printf("%-58s %10s  (%s-%s, %d runs)", label.c_str(), median, low, high, s.runs);
    if (!goal.empty()) std::printf("  goal %s: %s", goal.c_str(), met ? "met" : "NOT met");
    std::printf("\n");
}

}  // namespace Bench
