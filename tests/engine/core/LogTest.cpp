// The engine log: formatting, lines of any length, and listeners that change the listener list
// or log while they hear a line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"

namespace {

using engine::LogLevel;

class LogTest : public ::testing::Test {
protected:
    void SetUp() override { engine::SetConsoleLog(false); }
    void TearDown() override { engine::SetConsoleLog(true); }
};

TEST_F(LogTest, LinesOfAnyLengthArriveWholeWithTheirLevel) {
    engine::LogCapture capture;
    const std::string longText(2000, 'x');  // beyond the stack buffer
    engine::Log("level {} of {}", 2, "Road");
    engine::LogWarning("{}|{}", longText, 7);
    engine::LogError("plain");
    ASSERT_EQ(capture.Entries().size(), 3u);
    EXPECT_EQ(capture.Entries()[0].message, "level 2 of Road");
    EXPECT_EQ(capture.Entries()[0].level, LogLevel::Info);
    EXPECT_EQ(capture.Entries()[1].message, longText + "|7");
    EXPECT_EQ(capture.Entries()[1].level, LogLevel::Warning);
    EXPECT_EQ(capture.Entries()[2].message, "plain");
    EXPECT_EQ(capture.Entries()[2].level, LogLevel::Error);
}

// While hearing a line, a listener removes itself, adds another and logs a line of its own: it
// hears nothing after its removal, the added one hears only the lines after the one being
// delivered, and every other listener hears every line in order.
TEST_F(LogTest, ListenersMayChangeTheListAndLogWhileHearingALine) {
    engine::LogCapture before;
    std::vector<std::string> heard, addedHeard;
    int added = -1;
    int self = -1;
    self = engine::AddLogListener([&](LogLevel, std::string_view text) {
        heard.emplace_back(text);
        engine::RemoveLogListener(self);
        added = engine::AddLogListener(
            [&](LogLevel, std::string_view t) { addedHeard.emplace_back(t); });
        engine::Log("from inside");
    });
    engine::LogCapture after;
    engine::Log("first");
    engine::Log("second");
    engine::RemoveLogListener(added);

    EXPECT_EQ(heard, std::vector<std::string>{"first"});
    EXPECT_EQ(addedHeard, (std::vector<std::string>{"from inside", "second"}));
    // Listeners hear a line in the order they were added; the inner line reaches them all first.
    auto messages = [](const engine::LogCapture& c) {
        std::vector<std::string> out;
        for (const auto& e : c.Entries())
            out.push_back(e.message);
        return out;
    };
    EXPECT_EQ(messages(before), (std::vector<std::string>{"first", "from inside", "second"}));
    EXPECT_EQ(messages(after), (std::vector<std::string>{"from inside", "first", "second"}));
}

TEST_F(LogTest, TheTraceRecordsLogLinesWithTheirText) {
    engine::Time time;
    engine::Trace trace(time);
    std::vector<std::string> lines;
    trace.SetSink([&](std::string_view line) { lines.emplace_back(line); });
    trace.AttachLog();
    engine::LogWarning("Game Pass !!! {}", "Helicopter");
    trace.DetachLog();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(R"("ev":"log","level":"warning","msg":"Game Pass !!! Helicopter")"),
              std::string::npos)
        << lines[0];
}

}  // namespace
