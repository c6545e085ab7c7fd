/*
 * Checks that trace lines reach the sink even when the file cannot be written, and that large
 * unsigned numbers survive the trip through JSON.
 */
#include "engine/core/Trace.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace {

TEST(TraceTest, AFileWhoseWritesFailIsSaidOnceAndTheSinkStillGetsEveryLine) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    engine::Time time;
    engine::Trace trace(time);
    std::vector<std::string> lines;
    trace.SetSink([&](std::string_view line) { lines.emplace_back(line); });
    std::string error;
    ASSERT_TRUE(trace.Open("/dev/full", &error)) << error;  // opening it works; writing does not
    // From here on log lines become trace lines too, so the logged write error comes back as a
    // fourth sink line; reporting it only once keeps that from feeding itself.
    trace.AttachLog();
    engine::LogCapture log;
    for (int i = 0; i < 3; ++i)
        trace.Emit("tick", {{"i", i}});
    const std::string said = "cannot write trace file /dev/full: No space left on device";
    EXPECT_EQ(trace.WriteError(), said);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, said), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_EQ(lines.size(), 4u) << "three ticks and the error's log line";
}

TEST(TraceTest, SeedsPastTheSignedRangeAreWrittenAsTheyAre) {
    engine::Time time;
    engine::Trace trace(time);
    nlohmann::json line;
    trace.SetSink([&](std::string_view text) { line = nlohmann::json::parse(text); });
    // 2^64 - 1 would turn into -1 in a signed 64-bit value, so both the number and its unsigned
    // type are checked.
    const uint64_t seed = std::numeric_limits<uint64_t>::max();
    trace.Emit("start", {{"seed", seed}});
    EXPECT_EQ(line["seed"].get<uint64_t>(), seed);
    EXPECT_TRUE(line["seed"].is_number_unsigned());
}

}  // namespace
