/*
 * Checks how the text of a pointer script becomes a list of timed events, and how a caller then
 * takes those events out as time passes. Good text goes through ParseOk, while malformed text goes
 * straight to Parse so that the error message can be compared. Loading from disk adds its own
 * failures in front of the same parser. The script keeps a cursor that TakeDue moves forward, so
 * in the last test each call depends on the calls before it.
 */
#include "engine/platform/PointerScript.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/core/Log.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using engine::PointerScript;
using Kind = engine::PointerScriptEvent::Kind;

// A failed parse is recorded as a test failure with the parser's message, and the caller gets an
// empty script. The test therefore goes on, which is why a caller that indexes the events asserts
// their number first.
PointerScript ParseOk(std::string_view text) {
    std::string error;
    auto script = PointerScript::Parse(text, "test.txt", &error);
    EXPECT_TRUE(script) << error;
    return script ? std::move(*script) : PointerScript();
}

TEST(PointerScriptTest, ReadsEventsCommentsAndBlankLines) {
    // The text mixes line ends and spacing on purpose: a \r\n end, leading spaces, tabs between
    // fields, a line of blanks only, and a time with an exponent (1e0 is 1).
    const PointerScript script = ParseOk(
        "# a drag down the screen\n"
        "\n"
        "0.5 down 0.5 0.25\r\n"
        "  0.75\tmove  0.5   0.125   # trailing comment\n"
        "1e0 up\n"
        "   \t\n"
        "2 back");  // the last line needs no newline
    const auto& e = script.Events();
    ASSERT_EQ(e.size(), 4u);
    // Exact comparison works here because 0.5, 0.25, 0.75 and 0.125 are sums of powers of two,
    // which float and double hold without rounding.
    EXPECT_EQ(e[0].time, 0.5);
    EXPECT_EQ(e[0].kind, Kind::Down);
    EXPECT_EQ(e[0].x, 0.5f);
    EXPECT_EQ(e[0].y, 0.25f);
    EXPECT_EQ(e[1].time, 0.75);
    EXPECT_EQ(e[1].kind, Kind::Move);
    EXPECT_EQ(e[1].y, 0.125f);
    EXPECT_EQ(e[2].time, 1.0);
    EXPECT_EQ(e[2].kind, Kind::Up);
    EXPECT_EQ(e[3].time, 2.0);
    EXPECT_EQ(e[3].kind, Kind::Back);
}

TEST(PointerScriptTest, AcceptsTheEdgesOfEveryRange) {
    const PointerScript script = ParseOk("0 down 0 0\n0 move 1 1\n0 up\n");  // equal times too
    EXPECT_EQ(script.Events().size(), 3u);
    EXPECT_TRUE(ParseOk("").Events().empty());
    EXPECT_TRUE(ParseOk("# nothing\n\n").Events().empty());
    // A second press after a release; the back key needs no press.
    EXPECT_EQ(ParseOk("0 back\n1 down 0 0\n2 up\n3 down 1 1\n4 move 0 0\n5 up\n").Events().size(),
              6u);
}

TEST(PointerScriptTest, MalformedLinesNameTheFileAndLine) {
    const struct {
        const char* text;
        const char* error;  // the whole message must start with this
    } cases[] = {
        {"0 press 0.5 0.5", "s.txt:1: unknown event 'press'"},
        {"0 DOWN 0.5 0.5", "s.txt:1: unknown event 'DOWN'"},
        {"\n# comment\n1 down 0.5", "s.txt:3: 'down' needs X and Y, missing Y"},
        {"1 move", "s.txt:1: 'move' needs X and Y, missing X"},
        {"1 down 0.5 0.5 0.5", "s.txt:1: unexpected '0.5'"},
        {"1 up now", "s.txt:1: unexpected 'now'"},
        {"1", "s.txt:1: missing event"},
        {"down 0.5 0.5", "s.txt:1: 'down' is not a time"},
        {"nan up", "s.txt:1: 'nan' is not a time"},
        {"inf up", "s.txt:1: 'inf' is not a time"},
        {"1e999 up", "s.txt:1: '1e999' is not a time"},
        {"+1 up", "s.txt:1: '+1' is not a time"},
        {"1s up", "s.txt:1: '1s' is not a time"},
        {"-1 up", "s.txt:1: time -1 is negative"},
        {"2 back\n1.5 back", "s.txt:2: time 1.5 is before the previous event's 2"},
        {"1 down nan 0.5", "s.txt:1: X 'nan' is not a number"},
        {"1 down 0.5 0.5x", "s.txt:1: Y '0.5x' is not a number"},
        {"1 down 1.5 0.5", "s.txt:1: X 1.5 is outside 0..1"},
        {"1 down 0.5 -0.01", "s.txt:1: Y -0.01 is outside 0..1"},
        {"0 back\n0 back\n0 back\n0 back\n0 back\n0 back\n0 back\n0 back\n0 back\n0 jump",
         "s.txt:10: unknown"},
        {"1 up", "s.txt:1: 'up' with no press held (a 'down' must come first)"},
        {"# hover first\n1 move 0.5 0.5\n2 down 0.5 0.5", "s.txt:2: 'move' with no press held"},
        {"1 down 0.5 0.5\n2 up\n3 up", "s.txt:3: 'up' with no press held"},
        {"1 down 0.5 0.5\n2 up\n2.5 back\n3 move 0.5 0.4", "s.txt:4: 'move' with no press held"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(PointerScript::Parse(c.text, "s.txt", &error)) << c.text;
        // rfind with position 0 can match only at the start, so a case may give just the beginning
        // of a long message, as "s.txt:10: unknown" does.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << "text: " << c.text << "\nerror: " << error;
    }
}

TEST(PointerScriptTest, LoadsFilesAndReportsUnreadableOnes) {
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("blobroad-script-" + std::to_string(getpid()) + ".txt");
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before Load reads it.
    std::ofstream(path) << "0 down 0.5 0.5\n0.1 up\n0.2 bogus\n";
    std::string error;
    EXPECT_FALSE(PointerScript::Load(path.string(), &error));
    EXPECT_EQ(error, path.string() + ":3: unknown event 'bogus' (expected down, move, up or back)");

    std::ofstream(path) << "0 down 0.5 0.5\n0.1 up\n";
    const auto script = PointerScript::Load(path.string(), &error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(script->Events().size(), 2u);
    std::filesystem::remove(path);

    // The file was removed just above, so this covers a path that does not exist; the folder below
    // exists but gets a message of its own.
    EXPECT_FALSE(PointerScript::Load(path.string(), &error));
    EXPECT_EQ(error.rfind(path.string() + ": cannot read", 0), 0u) << error;
    const std::string folder = std::filesystem::temp_directory_path().string();
    EXPECT_FALSE(PointerScript::Load(folder, &error));
    EXPECT_EQ(error, folder + ": is a folder, not a pointer script");
    engine::LogCapture log;  // without an error string the reason is logged
    EXPECT_FALSE(PointerScript::Load(path.string(), nullptr));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, path.string()), 1);
}

TEST(PointerScriptTest, TakeDueHandsOutEachEventOnceInOrder) {
    PointerScript script = ParseOk("0 down 0.5 0.5\n0.5 move 0.5 0.4\n0.5 move 0.5 0.3\n2 up\n");
    // A time before the first event hands out nothing and leaves the cursor at the start.
    EXPECT_EQ(script.TakeDue(-1).size(), 0u);
    auto due = script.TakeDue(0.4);
    ASSERT_EQ(due.size(), 1u);
    EXPECT_EQ(due[0].kind, Kind::Down);
    EXPECT_EQ(&due[0], &script.Events()[0]);  // a view of the script, not a copy
    // Asking again for the same time gives nothing, because the cursor has already passed the
    // event at 0.
    EXPECT_EQ(script.TakeDue(0.4).size(), 0u);
    // An event is due at exactly its own time, and both events at 0.5 come in one call, in the
    // order of the script.
    due = script.TakeDue(0.5);
    ASSERT_EQ(due.size(), 2u);
    EXPECT_EQ(due[1].y, 0.3f);

    // 120 frames of 1/60 s add up to a hair under 2 s; the event at 2 s is due all the same.
    double realTime = 0;
    for (int i = 0; i < 120; ++i)
        realTime += 1.0 / 60.0;
    // Guards the premise: if the sum reached 2.0, the next check would pass without showing that
    // TakeDue allows for rounding.
    ASSERT_LT(realTime, 2.0);
    EXPECT_EQ(script.TakeDue(realTime).size(), 1u);
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(script.TakeDue(100).size(), 0u);

    // Rewind only moves the cursor back; the events are still there, so all four are due again at
    // 100.
    script.Rewind();
    EXPECT_EQ(script.Cursor(), 0u);
    EXPECT_EQ(script.TakeDue(100).size(), 4u);
}

}  // namespace
