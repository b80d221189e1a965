/*
 * Collects one time per benchmark while the library reports its runs, and compares them once all
 * have finished. RunWithSpeedups hands the reporter to the library, which calls ReportRuns as
 * results come in and Finalize at the end; the map of times links the two. A benchmark without a
 * partner is left out of the comparison.
 */
#pragma once

// The console table, then for each pair NAME / NAME_Reference how many times
// faster NAME is (medians when repeated).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <iomanip>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace bench_support {

class SpeedupReporter : public benchmark::ConsoleReporter {
public:
    SpeedupReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // With repetitions the individual runs are passed over and only their median is kept.
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            if (single || run.aggregate_name == "median")
                seconds_[run.run_name.str()] = run.real_accumulated_time / static_cast<double>(run.iterations);
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const std::string marker = "_Reference";
        for (const auto& [name, reference] : seconds_) {
            const auto at = name.find(marker);
            if (at == std::string::npos)
                continue;
            // Cutting the marker out of the middle keeps any arguments after it: X_Reference/320
            // looks for X/320. A reference of 40 ms against 0.5 ms prints 80.0.
            const auto fast = seconds_.find(name.substr(0, at) + name.substr(at + marker.size()));
            if (fast != seconds_.end())
                std::cout << std::left << std::setw(24) << fast->first << std::right << std::fixed
                          << std::setprecision(1) << std::setw(8) << reference / fast->second << " x faster than "
                          << name << "\n";
        }
    }

private:
    std::map<std::string, double> seconds_;
};

// Runs what was registered through the reporter; the exit status of main.
inline int RunWithSpeedups(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    SpeedupReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench_support
