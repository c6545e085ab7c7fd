// The figures the game is held to, each with its target, printed as one table after the
// benchmarks have run (BenchMain): which benchmark gives each figure, and how it is read.
#pragma once

#include <cstdio>
#include <map>
#include <string>

namespace bench {

/// One benchmark's figures: "real_time_ns" and its counters by name.
using Figures = std::map<std::string, double>;

/// Prints the table of targets from the figures of the benchmarks that ran (by function name);
/// `failed` holds the error of each benchmark that stopped with one, shown on its rows.
void PrintTargets(const std::map<std::string, Figures>& runs,
                  const std::map<std::string, std::string>& failed, std::FILE* out);

}  // namespace bench
