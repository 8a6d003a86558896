#pragma once
// Two ways of doing one job, timed in strict turn (A, B, A, B, ...) in one
// process, so that load from other processes and clock changes fall on both
// sides alike. Each benchmark iteration times one A and then one B; a short
// job is timed as a batch of calls per turn, and every figure is per call.
//
// Counters of each benchmark, and the summary printed at the end of the run
// (runBenchmarksWithSummary): both medians, "B/A" the ratio of the medians,
// "pairB/A" the median of the per-pair ratios (each B over the A just
// before it), and the machine's load average while it ran.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace lumivo::bench {

struct SideBySideResult {
    std::string a, b;
    size_t pairs = 0;
    double medianA = 0, medianB = 0;  // ns per call
    double ratioOfMedians = 0, medianPairRatio = 0;
    double pairRatioP10 = 0, pairRatioP90 = 0;
    std::string load;
};

inline std::string loadAverage() {
    std::ifstream f("/proc/loadavg");
    std::string one, five, fifteen;
    if (!(f >> one >> five >> fifteen)) return "?";
    return one + " " + five + " " + fifteen;
}

inline double quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const double pos = q * double(v.size() - 1);
    const size_t i = size_t(pos);
    const double frac = pos - double(i);
    return i + 1 < v.size() ? v[i] * (1 - frac) + v[i + 1] * frac : v[i];
}

// Keyed by label, in first-run order; a later run of the same benchmark (the
// library reruns it while it settles the iteration count) replaces the
// figures.
inline std::vector<std::pair<std::string, SideBySideResult>>& sideBySideResults() {
    static std::vector<std::pair<std::string, SideBySideResult>> results;
    return results;
}

class SideBySide {
public:
    SideBySide(benchmark::State& state, std::string label, std::string a, std::string b,
               int batch = 1)
        : state_(state), label_(std::move(label)), batch_(std::max(1, batch)) {
        result_.a = std::move(a);
        result_.b = std::move(b);
    }

    template <class F>
    void timeA(F&& job) {
        a_.push_back(time(job));
    }
    template <class F>
    void timeB(F&& job) {
        b_.push_back(time(job));
    }
    // A turn that timed itself (ns per call).
    void addA(double ns) { a_.push_back(ns); }
    void addB(double ns) { b_.push_back(ns); }

    // Call after the loop.
    void finish() {
        const size_t n = std::min(a_.size(), b_.size());
        std::vector<double> ratios;
        ratios.reserve(n);
        for (size_t i = 0; i < n; ++i)
            if (a_[i] > 0) ratios.push_back(b_[i] / a_[i]);
        result_.pairs = n;
        result_.medianA = quantile(a_, 0.5);
        result_.medianB = quantile(b_, 0.5);
        result_.ratioOfMedians = result_.medianA > 0 ? result_.medianB / result_.medianA : 0;
        result_.medianPairRatio = quantile(ratios, 0.5);
        result_.pairRatioP10 = quantile(ratios, 0.1);
        result_.pairRatioP90 = quantile(ratios, 0.9);
        result_.load = loadAverage();
        state_.counters["A_us"] = result_.medianA / 1e3;
        state_.counters["B_us"] = result_.medianB / 1e3;
        state_.counters["B/A"] = result_.ratioOfMedians;
        state_.counters["pairB/A"] = result_.medianPairRatio;
        auto& all = sideBySideResults();
        for (auto& [label, r] : all)
            if (label == label_) {
                r = result_;
                return;
            }
        all.emplace_back(label_, result_);
    }

private:
    template <class F>
    double time(F& job) {
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < batch_; ++i) job();
        const auto t1 = std::chrono::steady_clock::now();
        return std::chrono::duration<double, std::nano>(t1 - t0).count() / batch_;
    }

    benchmark::State& state_;
    std::string label_;
    int batch_;
    std::vector<double> a_, b_;
    SideBySideResult result_;
};

inline std::string humanTime(double ns) {
    char buf[32];
    if (ns >= 1e6) std::snprintf(buf, sizeof buf, "%.2f ms", ns / 1e6);
    else if (ns >= 1e3) std::snprintf(buf, sizeof buf, "%.2f us", ns / 1e3);
    else std::snprintf(buf, sizeof buf, "%.0f ns", ns);
    return buf;
}

inline void printSideBySideSummary() {
    const auto& all = sideBySideResults();
    if (all.empty()) return;
    std::printf("\nSide by side, A and B timed in turn (medians per call; B/A = ratio of the "
                "medians; pairB/A = median of the per-pair ratios, p10-p90 in brackets)\n");
    for (const auto& [label, r] : all) {
        std::printf("%-52s %7zu pairs  A %-28s %10s  B %-34s %10s  B/A %.3f  pairB/A %.3f [%.3f-%.3f]"
                    "  load %s\n",
                    label.c_str(), r.pairs, r.a.c_str(), humanTime(r.medianA).c_str(), r.b.c_str(),
                    humanTime(r.medianB).c_str(), r.ratioOfMedians, r.medianPairRatio,
                    r.pairRatioP10, r.pairRatioP90, r.load.c_str());
    }
}

// What a benchmark main() does, then the summary.
inline int runBenchmarksWithSummary(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    std::printf("load average at start: %s\n", loadAverage().c_str());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printSideBySideSummary();
    return 0;
}

}  // namespace lumivo::bench
