// The benchmark program: Google Benchmark's own console output, then one table of the figures the
// game is held to, each beside its target, from the runs just made (a row whose benchmark did not
// run, filtered out or skipped, says so; one that failed names its error, and the program then
// exits with status 1).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "bench/Targets.h"

namespace {

// The console reporter, keeping every run's figures for the table.
class TableReporter : public benchmark::ConsoleReporter {
public:
    TableReporter() : ConsoleReporter(OO_None) {}  // plain lines, counters after the times
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // With repetitions the median of them stands for the benchmark; else its one run.
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.error_occurred) {
                failed_.emplace(run.run_name.function_name, run.error_message);
                continue;
            }
            if (run.run_type != Run::RT_Iteration && !median) continue;
            if (!median && medians_.count(run.run_name.function_name)) continue;
            if (median) medians_.insert(run.run_name.function_name);
            bench::Figures& f = figures_[run.run_name.function_name];
            f["real_time_ns"] = run.GetAdjustedRealTime() *
                                benchmark::GetTimeUnitMultiplier(benchmark::kNanosecond) /
                                benchmark::GetTimeUnitMultiplier(run.time_unit);
            for (const auto& [name, counter] : run.counters)
                f[name] = counter.value;
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        bench::PrintTargets(figures_, failed_, stdout);
    }
    bool AnyFailed() const { return !failed_.empty(); }

private:
    std::map<std::string, bench::Figures> figures_;
    std::set<std::string> medians_;
    std::map<std::string, std::string> failed_;  // benchmark -> its error
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.AnyFailed() ? 1 : 0;
}
