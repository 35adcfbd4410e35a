#pragma once

// The one table every benchmark ends with: each measure with our figure, the reference
// measured in the same run, their ratio and the goal. scripts/bench collects the "TABLE|"
// lines of all benchmarks into one table.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

class BenchTable
{
public:
    // Keeps the real time per iteration of every run while printing as usual.
    class Reporter : public benchmark::ConsoleReporter
    {
    public:
        // Without colours, so the table lines stand at the start of their line.
        Reporter() : ConsoleReporter(OO_None) { }

        void ReportRuns(const std::vector<Run> &runs) override
        {
            for (const Run &run : runs) {
                if (run.iterations > 0 && !run.error_occurred && run.run_type == Run::RT_Iteration)
                    seconds[run.benchmark_name()].push_back(
                        run.real_accumulated_time / double(run.iterations));
                for (const auto &[name, counter] : run.counters)
                    counters[run.benchmark_name() + "/" + name] = counter.value;
            }
            ConsoleReporter::ReportRuns(runs);
        }
        // The median of the repetitions of one benchmark, in seconds; 0 when it did not run.
        double median(const std::string &name) const
        {
            const auto at = seconds.find(name);
            if (at == seconds.end() || at->second.empty())
                return 0;
            std::vector<double> sorted = at->second;
            std::sort(sorted.begin(), sorted.end());
            return sorted[sorted.size() / 2];
        }
        double counter(const std::string &name) const
        {
            const auto at = counters.find(name);
            return at == counters.end() ? 0 : at->second;
        }

        std::map<std::string, std::vector<double>> seconds;
        std::map<std::string, double> counters;
    };

    // One row; the ratio is given the way its goal reads (a time over its reference, or a
    // rate over its reference).
    static void row(const char *measure, const std::string &ours, const std::string &reference, double ratio,
        const char *goal)
    {
        std::printf("TABLE|%s|%s|%s|%.2f|%s\n", measure, ours.c_str(), reference.c_str(), ratio, goal);
        std::fflush(stdout);
    }

    static std::string number(double value, const char *unit)
    {
        char text[64];
        std::snprintf(text, sizeof text, value >= 100 ? "%.0f %s" : "%.2f %s", value, unit);
        return text;
    }

    BenchTable() = delete;
};
