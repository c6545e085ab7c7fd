/*
 * Turns the collected benchmark figures into a table of met and missed targets. A row pairs a
 * reader made by Of with a limit and the direction of the comparison. PrintTargets runs that
 * reader on the map of runs, and an empty result sends it to the map of errors to tell a failed
 * benchmark from one that did not run. Measured rows are judged and tallied, and the errors follow
 * the tally.
 */
#include "bench/Targets.h"

#include <cmath>
#include <functional>
#include <optional>
#include <vector>

#include <fmt/format.h>

namespace bench {
namespace {

using Read = std::function<std::optional<double>(const std::map<std::string, Figures>&)>;

// A figure of benchmark `bench`: its counter `key` ("real_time_ns" for its time per iteration),
// times `scale`.
Read Of(const char* bench, const char* key, double scale = 1) {
    // Captures the two name pointers, not their characters, so the names must outlive the reader;
    // string literals do.
    return [=](const std::map<std::string, Figures>& runs) -> std::optional<double> {
        const auto run = runs.find(bench);
        // A missing benchmark or counter gives no value rather than 0, because 0 would pass as a
        // met target on the rows with an upper limit.
        if (run == runs.end()) return std::nullopt;
        const auto value = run->second.find(key);
        if (value == run->second.end()) return std::nullopt;
        // With a scale of 1e-3, 15000 ns reads as 15 and is compared with a target in us; 1e-6
        // turns ns into ms.
        return value->second * scale;
    };
}

struct Row {
    const char* figure;
    Read read;
    double target;
    bool atMost;  // the figure must not exceed the target (else: reach it)
    const char* unit;
    // Key looked up among the failed benchmarks, so it must equal the name given to Of on the same
    // row.
    const char* source;
};

}  // namespace

void PrintTargets(const std::map<std::string, Figures>& runs,
                  const std::map<std::string, std::string>& failed, std::FILE* out) {
    const std::vector<Row> rows = {
        {"soft-body step, 642 particles, median", Of("BM_SoftBodyStep", "ms_median"), 0.08, true,
         "ms", "BM_SoftBodyStep"},
        {"soft-body step allocations", Of("BM_SoftBodyStep", "allocs/iter"), 0, true, "/step",
         "BM_SoftBodyStep"},
        {"ours vs Bullet's soft body, times faster", Of("BM_SoftBodyVsBullet", "ratio"), 6, false,
         "x", "BM_SoftBodyVsBullet"},
        {"1,250 tweens, one update", Of("BM_Tweens1250", "real_time_ns", 1e-3), 20, true, "us",
         "BM_Tweens1250"},
        {"1,250 tweens allocations", Of("BM_Tweens1250", "allocs/iter"), 0, true, "/update",
         "BM_Tweens1250"},
        {"headless play frame, median", Of("BM_HeadlessPlayFrame", "ms_median"), 0.25, true, "ms",
         "BM_HeadlessPlayFrame"},
        {"headless play frame, p99", Of("BM_HeadlessPlayFrame", "ms_p99"), 0.5, true, "ms",
         "BM_HeadlessPlayFrame"},
        {"headless play frame allocations", Of("BM_HeadlessPlayFrame", "allocs/iter"), 0, true,
         "/frame", "BM_HeadlessPlayFrame"},
        {"dense frame at 720 x 1280, draw calls", Of("BM_FrameLevelScene", "draw_calls"), 40, true,
         "", "BM_FrameLevelScene"},
        {"dense frame allocations", Of("BM_FrameLevelScene", "allocs/iter"), 0, true, "/frame",
         "BM_FrameLevelScene"},
        {"first frame on screen from process start", Of("BM_FirstFrame", "real_time_ns", 1e-6), 150,
         true, "ms", "BM_FirstFrame"},
    };
    std::fprintf(out, "\n%-44s %12s %12s  %s\n", "figure", "measured", "target", "");
    int met = 0, measured = 0;
    for (const Row& row : rows) {
        const std::optional<double> value = row.read(runs);
        const std::string target =
            fmt::format("{} {:g} {}", row.atMost ? "<=" : ">=", row.target, row.unit);
        if (!value) {
            // An entry here means the benchmark stopped with an error; without one the row counts
            // as not run. Either way it stays out of both tallies.
            const auto error = failed.find(row.source);
            if (error != failed.end())
                std::fprintf(out, "%-44s %12s %12s  FAILED (%s: %s)\n", row.figure, "-",
                             target.c_str(), row.source, error->second.c_str());
            else
                std::fprintf(out, "%-44s %12s %12s  not run (%s)\n", row.figure, "-",
                             target.c_str(), row.source);
            continue;
        }
        ++measured;
        // Allocation counts are averages over the iterations: any allocation at all misses 0.
        const bool ok = row.atMost ? *value <= row.target : *value >= row.target;
        met += ok ? 1 : 0;
        std::fprintf(out, "%-44s %12s %12s  %s\n", row.figure,
                     fmt::format("{:.4g} {}", *value, row.unit).c_str(), target.c_str(),
                     ok ? "met" : "MISSED");
    }
    std::fprintf(out, "%d of %d measured figures meet their targets (%zu figures in all)\n", met,
                 measured, rows.size());
    // Lists the errors again by benchmark, which also shows failures of benchmarks that no row
    // names as its source.
    for (const auto& [bench, error] : failed)
        std::fprintf(out, "benchmark %s failed: %s\n", bench.c_str(), error.c_str());
}

}  // namespace bench
