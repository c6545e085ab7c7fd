/*
 * Sends notices through a Publisher and checks that, while a trace is attached, they reach both
 * the log, as readable text, and the trace, as JSON objects marked "sdk". The sink parses trace
 * lines as they arrive and collects them, so the test can compare single fields along with their
 * JSON types.
 */
#include "engine/platform/Publisher.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"

#include <string>
#include <vector>

namespace {

TEST(PublisherTest, NoticesGoToTheLogAndTheTrace) {
    engine::Time time;
    engine::Trace trace(time);
    std::vector<nlohmann::json> lines;
    trace.SetSink([&](std::string_view line) { lines.push_back(nlohmann::json::parse(line)); });
    engine::LogCapture log;
    engine::Publisher publisher(&trace);

    publisher.GameStarted(3);
    publisher.GameFinished(true, 120, 3);

    EXPECT_TRUE(log.Contains("Publisher: GameStarted level 3"));
    EXPECT_TRUE(log.Contains("Publisher: GameFinished success true score 120 level 3"));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["ev"], "sdk");
    EXPECT_EQ(lines[0]["name"], "GameStarted");
    EXPECT_EQ(lines[0]["level"], "3");  // the SDK takes the level as text in both notices
    EXPECT_EQ(lines[1]["ev"], "sdk");
    EXPECT_EQ(lines[1]["name"], "GameFinished");
    EXPECT_EQ(lines[1]["success"], true);
    EXPECT_EQ(lines[1]["score"], 120);
    EXPECT_EQ(lines[1]["level"], "3");

    // Detaching the trace stops that route alone: the third notice is still logged, and the count
    // stays at 2.
    publisher.SetTrace(nullptr);
    publisher.GameFinished(false, 0, 4);
    EXPECT_TRUE(log.Contains("Publisher: GameFinished success false score 0 level 4"));
    EXPECT_EQ(lines.size(), 2u);
}

}  // namespace
