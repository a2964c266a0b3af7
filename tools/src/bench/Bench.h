#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Strings.h"

/// How the benchmarks measure, and how they say what they found.
namespace bench {

using Milliseconds = std::chrono::duration<double, std::milli>;

constexpr double kFrameBudgetMs = 1000.0 / 60;
constexpr double kMemoryBudgetMb = 400;

template <class Work>
double millisecondsOf(Work work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return Milliseconds(std::chrono::steady_clock::now() - start).count();
}

/// Other work on the machine can only add time, so the fastest round is the truest.
template <class Round>
double bestOf(int rounds, Round round) {
    double best = round();
    while (--rounds > 0) {
        best = std::min(best, round());
    }
    return best;
}

/// What was never measured is within no budget.
constexpr double kNotMeasured = std::numeric_limits<double>::infinity();

template <class Number>
double percentile(std::vector<Number> samples, std::size_t percent) {
    if (samples.empty()) return kNotMeasured;
    const auto sample = samples.begin() + (samples.size() - 1) * percent / 100;
    std::ranges::nth_element(samples, sample);
    return *sample;
}

/// A line of the kernel's account of a process: "VmRSS" is its resident memory, "VmHWM" the most it has had.
inline double megabytesOf(const std::string& field, const std::string& process = "self") {
    std::ifstream status("/proc/" + process + "/status");
    for (std::string word; status >> word;) {
        if (double kilobytes = 0; word == field + ":" && status >> kilobytes) return kilobytes * 1024 / 1e6;
    }
    return kNotMeasured;
}

/// What else the machine is doing, for figures in real time: "load 2.5 on 15 cores", over the last minute.
inline std::string machineLoad() {
    double load = kNotMeasured;
    std::ifstream("/proc/loadavg") >> load;
    return engine::format("load %.1f on %u cores", load, std::thread::hardware_concurrency());
}

/// Prints each figure beside its budget, and remembers whether all were within it.
class Report {
public:
    explicit Report(const char* subject) : subject(subject) { std::setvbuf(stdout, nullptr, _IOLBF, 0); }

    /// `beside` is its baseline, or whatever else helps to judge it.
    void figure(const std::string& what, double value, double budget, const char* unit,
                const std::string& beside) {
        const bool within = value <= budget;
        std::printf("%-4s %s: %s: %.3g %s (budget %.4g); %s\n", within ? "ok" : "OVER", subject, what.c_str(),
                    value, unit, budget, beside.c_str());
        passed &= within;
    }

    /// For what must succeed if the figures are to mean anything. Answers `holds`.
    bool require(bool holds, const std::string& what) {
        if (!holds) std::printf("FAIL %s: could not %s\n", subject, what.c_str());
        passed &= holds;
        return holds;
    }

    int exitStatus() const { return passed ? EXIT_SUCCESS : EXIT_FAILURE; }

private:
    const char* subject;
    bool passed = true;
};

}  // namespace bench
