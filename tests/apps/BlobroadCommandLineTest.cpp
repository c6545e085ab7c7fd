// Runs the blobroad executable headless, as a person or CI would, and reads its trace.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include "engine/platform/PreferenceStore.h"
#include "tests/support/BlobroadRunFixture.h"

#include <sys/wait.h>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using Result = testsupport::CommandResult;  // standard output and error together

// Adds nothing to the shared fixture; the derived class gives these tests a suite name of their
// own.
class BlobroadCommandLineTest : public testsupport::BlobroadRunFixture {};

// The run steps 60 frames per second of game time, so 3 s make 180 frames. The closing event must
// carry both figures, which ties the frame count to the clock.
TEST_F(BlobroadCommandLineTest, AHeadlessRunOfThreeSecondsTracesOneHundredEightyFrames) {
    const Result r = Run("--headless --seconds 3 --trace '" + (dir / "trace.jsonl").string() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("180 frames"), std::string::npos) << r.output;
    const auto trace = ReadTrace(dir / "trace.jsonl");
    // Stops the test here on an empty trace, since front and back below need at least one line.
    ASSERT_FALSE(trace.empty());
    for (const auto& line : trace)
        for (const char* key : {"t", "rt", "frame", "ev"})
            EXPECT_TRUE(line.contains(key)) << line;
    EXPECT_EQ(trace.front()["ev"], "start");
    EXPECT_EQ(trace.back()["ev"], "end");
    EXPECT_EQ(trace.back()["frame"], 180);
    EXPECT_DOUBLE_EQ(trace.back()["rt"].get<double>(), 3.0);
    // Log messages go into the trace as events too; one at info level is enough.
    const bool logged = std::any_of(trace.begin(), trace.end(), [](const nlohmann::json& l) {
        return l["ev"] == "log" && l["level"] == "info";
    });
    EXPECT_TRUE(logged);
}

TEST_F(BlobroadCommandLineTest, TheTraceCanGoToStandardOutputAsPureJsonLines) {
    // Standard error is dropped, so the parser sees standard output alone and a stray message
    // printed there fails the test.
    const std::string cmd = std::string(BLOBROAD_EXE) + " --data-dir '" + (dir / "data").string() +
                            "' --headless --frames 10 --trace - 2>/dev/null";  // any seed
    std::FILE* pipe = ::popen(cmd.c_str(), "r");
    std::array<char, 256> buf;
    int lines = 0;
    std::string line;
    // fgets hands over at most 255 characters at a time, so a longer JSON line arrives in pieces,
    // which are joined until the newline comes.
    while (std::fgets(buf.data(), buf.size(), pipe)) {
        line += buf.data();
        if (line.back() != '\n') continue;
        EXPECT_NO_THROW(nlohmann::json::parse(line)) << line;
        ++lines;
        line.clear();
    }
    EXPECT_EQ(::pclose(pipe), 0);
    // The start and end events alone make two lines.
    EXPECT_GE(lines, 2);
}

// Each bad command line stops with a message naming the option or file and the value, and exit
// code 2; output that cannot be written ends the run with exit code 1.
TEST_F(BlobroadCommandLineTest, BadCommandLinesStopWithAnExitCodeAndAMessageNamingTheProblem) {
    const fs::path script = Write("drag.txt", "# a drag\n0.5 down 0.5 0.5\n1.0 jump 0.5 0.6\n");
    const fs::path upFirst = Write("up.txt", "# release first\n0.5 up\n1.0 down 0.5 0.5\n");
    const fs::path moveFirst = Write("move.txt", "0.5 move 0.5 0.5\n");
    fs::create_directories(dir / "folder");
    const std::string folder = (dir / "folder").string();
    // mentions is a piece of text that has to occur somewhere in the output, not the whole
    // message.
    struct Case {
        std::string args;
        int exitCode;
        std::string mentions;
    };
    // Several values sit close to a limit: a width of 8 is below the least size of 16, and
    // 18446744073709551616 is one more than the largest 64-bit seed. Others, such as 1e300, are
    // valid numbers far outside the range, so parsing alone does not reject them.
    const Case cases[] = {
        {"--bogus", 2, "'--bogus'"},
        {"--seconds soon", 2, "--seconds"},
        {"--size 540", 2, "--size"},
        {"--language Klingon", 2, "Klingon"},
        {"--screenshot shot.png", 2, "FILE@SECONDS"},
        {"--screenshot shot.png@soon", 2, "shot.png@soon"},
        {"--input '" + script.string() + "'", 2, script.string() + ":3"},
        {"--input '" + (dir / "missing.txt").string() + "'", 2, "missing.txt"},
        // Values that parse but break later: out of every sane range.
        {"--dpi 1e300", 2, "--dpi needs a number of dots per inch from 10 to 2000, not '1e300'"},
        {"--dpi 1e-300", 2, "--dpi needs a number of dots per inch from 10 to 2000, not '1e-300'"},
        {"--dpi 0", 2, "--dpi"},
        {"--size 2147483647x2147483647", 2,
         "each from 16 to 16384, such as 540x960, not '2147483647x2147483647'"},
        {"--size 8x960", 2, "not '8x960'"},
        {"--seconds 1e300", 2, "--seconds needs a number of seconds from 0 to 1000000"},
        {"--seconds -1", 2, "not '-1'"},
        {"--frames 99999999999", 2, "--frames needs a whole number of frames from 0 to 60000000"},
        {"--autoplay --plays 0", 2, "--plays needs a whole number of plays from 1 to 10000"},
        {"--seed -1", 2, "--seed needs a whole number from 0 to 18446744073709551615, not '-1'"},
        {"--seed 18446744073709551616", 2, "not '18446744073709551616'"},
        {"--screenshot shot.png@1e7", 2, "not 'shot.png@1e7'"},
        {"--input '" + folder + "'", 2,
         "--input needs a pointer script file, not the folder '" + folder + "'"},
        {"--trace '" + folder + "'", 2, "cannot open trace file " + folder},
        // A script that releases or drags before it presses.
        {"--input '" + upFirst.string() + "'", 2, upFirst.string() + ":2: 'up' with no press held"},
        {"--input '" + moveFirst.string() + "'", 2,
         moveFirst.string() + ":1: 'move' with no press held"},
        // Every trace write fails: said once, and the run fails.
        {"--trace /dev/full", 1, "cannot write trace file /dev/full: No space left on device"},
    };
    for (const Case& c : cases) {
        // A short headless run, should the line be taken.
        const Result r = Run(c.args + " --headless --frames 3");
        // Expectations rather than assertions, with the arguments in the message, so one bad case
        // is named and the remaining ones still run.
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.mentions), std::string::npos) << c.args << "\n" << r.output;
    }
}

// Writes to /dev/full fail for lack of space, and 30 frames give the run time to meet that failure
// more than once. The table above only looks for the message; here its occurrences are counted.
TEST_F(BlobroadCommandLineTest, AFailedTraceWriteIsSaidOnce) {
    const Result r = Run("--trace /dev/full --headless --frames 30");
    EXPECT_EQ(r.exitCode, 1) << r.output;
    std::size_t said = 0;
    // The search resumes one character past each match, so every occurrence is counted once.
    for (std::size_t at = 0;
         (at = r.output.find("cannot write trace file", at)) != std::string::npos; ++at)
        ++said;
    EXPECT_EQ(said, 1u) << r.output;
}

// Home is entered at 1.72 s and its screen takes presses once faded in, 0.7 s later.
TEST_F(BlobroadCommandLineTest, ATapOnTheShownHomeScreenStartsAPlayAndTheRecordIsStored) {
    struct Case {
        const char* script;
        std::vector<std::string> modes;
    };
    // The fade ends at 1.72 + 0.7 = 2.42 s. The press at 2.52 s comes after that and starts a
    // play; the one at 2.22 s comes before it and has no effect.
    const std::vector<Case> cases = {
        {"2.52 down 0.5 0.5\n2.57 up\n", {"Title", "Home", "Play"}},  // 0.8 s after Home
        {"2.22 down 0.5 0.5\n2.27 up\n", {"Title", "Home"}},          // 0.5 s: still fading in
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // Each case starts without stored data, so the record written by the first cannot satisfy
        // the check in the second.
        fs::remove_all(dir / "data");
        const fs::path script = Write("tap.txt", c.script);
        const fs::path trace = dir / "trace.jsonl";
        const Result r = Run("--headless --seconds 4 --input '" + script.string() + "' --trace '" +
                             trace.string() + "'");
        ASSERT_EQ(r.exitCode, 0) << r.output;
        std::vector<std::string> modes;
        bool recordWritten = false;
        for (const auto& line : ReadTrace(trace)) {
            if (line["ev"] == "mode") modes.push_back(line["to"]);
            if (line["ev"] == "prefs" && line["key"] == "com.blobroad.game.user")
                recordWritten = true;
        }
        // The whole list is compared, so a mode entered in addition fails the test as well as one
        // left out.
        EXPECT_EQ(modes, c.modes);
        // Expected in the second case too, where no play starts: the record is stored without one.
        EXPECT_TRUE(recordWritten);
    }
}

// Three wins in a row start levels 1, 2 and 3 and leave topLevel at 4, one past the last level
// won.
TEST_F(BlobroadCommandLineTest, TheBuiltInPlayerWinsTheThreeShippedLevelsInOrder) {
    const fs::path trace = dir / "trace.jsonl";
    const Result r = Run("--headless --autoplay --plays 3 --trace '" + trace.string() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::vector<std::string> results, started;
    int finishedWon = 0;
    for (const auto& line : ReadTrace(trace)) {
        // Both outcomes are collected, so a lost play shows up in the comparison instead of being
        // passed over.
        if (line["ev"] == "mode" && (line["to"] == "EndSuccess" || line["to"] == "EndFail"))
            results.push_back(line["to"]);
        if (line["ev"] == "sdk" && line["name"] == "GameStarted") started.push_back(line["level"]);
        // Counted apart from the mode changes, so the finish events have to agree with the screens
        // reached.
        if (line["ev"] == "sdk" && line["name"] == "GameFinished" && line["success"] == true)
            ++finishedWon;
    }
    EXPECT_EQ(results, (std::vector<std::string>{"EndSuccess", "EndSuccess", "EndSuccess"}));
    EXPECT_EQ(started, (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(finishedWon, 3);
    EXPECT_EQ(StoredRecord(dir / "data")["topLevel"], 4);
}

// The memory a soak watches: at each play's end the trace holds the process's resident set as
// the kernel reports it.
TEST_F(BlobroadCommandLineTest, EachAutoplayedPlayEndsWithTheProcessMemoryInTheTrace) {
    const fs::path trace = dir / "trace.jsonl";
    const Result r = Run("--headless --autoplay --plays 2 --trace '" + trace.string() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // Plays are numbered from 1, and the comparison at the end demands one memory event for each,
    // in order.
    std::vector<int> plays;
    for (const auto& line : ReadTrace(trace)) {
        if (line["ev"] != "memory") continue;
        plays.push_back(line["play"]);
        // The floor of 1000 only rules out an empty or nonsensical reading; it sets no limit on
        // memory use.
        EXPECT_GT(line["rss_kb"].get<int64_t>(), 1000) << line;
        EXPECT_GE(line["hwm_kb"].get<int64_t>(), line["rss_kb"].get<int64_t>()) << line;
    }
    EXPECT_EQ(plays, (std::vector<int>{1, 2}));
}

// Stores a record that stands at level 2, loses that level, then runs again on the same data
// folder to show that a loss does not advance the player.
TEST_F(BlobroadCommandLineTest, AFullDeflationAcrossLevelTwosHazardFailsAndLevelTwoComesAgain) {
    {
        // The store lives only in this scope, so it is destroyed before the executable opens the
        // same data folder.
        engine::PreferenceStore store;
        fs::create_directories(dir / "data");
        store.Open(engine::PreferenceStore::PathIn((dir / "data").string()));
        store.SetString("com.blobroad.game.user", R"({"topLevel": 2, "clearLevel": 1})");
    }
    // Tap to start, then press again and drag down for good: the body stays flat.
    const fs::path script =
        Write("deflate.txt", "3.0 down 0.5 0.5\n3.05 up\n3.3 down 0.5 0.5\n3.4 move 0.5 0.3\n");
    const fs::path trace = dir / "trace.jsonl";
    // No input follows the move at 3.4 s, so the press is held; 45 s leave the flattened body time
    // to reach the hazard.
    const Result r = Run("--headless --seconds 45 --input '" + script.string() + "' --trace '" +
                         trace.string() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::vector<std::string> modes;
    bool failedLevelTwo = false;
    for (const auto& line : ReadTrace(trace)) {
        if (line["ev"] == "mode") modes.push_back(line["to"]);
        if (line["ev"] == "log" && line["msg"] == "LevelFailed : 2") failedLevelTwo = true;
    }
    // EndFail is the last mode because nothing in the script dismisses that screen.
    EXPECT_EQ(modes, (std::vector<std::string>{"Title", "Home", "Play", "EndFail"}));
    EXPECT_TRUE(failedLevelTwo);
    EXPECT_EQ(StoredRecord(dir / "data")["topLevel"], 2);

    const fs::path tap = Write("tap.txt", "3.0 down 0.5 0.5\n3.05 up\n");
    // With '-' the trace goes to standard output, which Run captures, so the event is matched as
    // raw text. The match depends on the order of the keys and on there being no spaces between
    // them.
    const Result again = Run("--headless --seconds 4 --input '" + tap.string() + "' --trace -");
    EXPECT_NE(again.output.find(R"("name":"GameStarted","level":"2")"), std::string::npos)
        << again.output;
}

// The body's pressure is traced as it follows the drag: 3 at rest, 7 at the top of the drag's
// range, 0 at its bottom; small changes are not traced.
TEST_F(BlobroadCommandLineTest, TheBodysPressureFollowsTheDragInTheTrace) {
    // The second coordinate grows upwards. The first drag moves by 0.001, too little to be traced,
    // and then to 0.2 above the press, which gives 7; the second goes 0.3 below its press, which
    // gives 0.
    const fs::path script = Write("drag.txt",
                                  "3.0 down 0.5 0.5\n3.05 up\n"  // start
                                  "3.3 down 0.5 0.5\n3.4 move 0.5 0.501\n3.5 move 0.5 0.7\n"  // up
                                  "4.0 up\n4.2 down 0.5 0.5\n4.5 move 0.5 0.2\n5.0 up\n");  // down
    const fs::path trace = dir / "trace.jsonl";
    const Result r = Run("--headless --seconds 5.5 --input '" + script.string() + "' --trace '" +
                         trace.string() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::vector<double> pressures;
    for (const auto& line : ReadTrace(trace))
        if (line["ev"] == "pressure") pressures.push_back(line["pressure"]);
    // Exactly three values: the pressure steps from 3 to 7 to 0 with nothing traced between, and
    // the releases at 4.0 s and 5.0 s add no entry.
    EXPECT_EQ(pressures, (std::vector<double>{3.0, 7.0, 0.0}));
}

TEST_F(BlobroadCommandLineTest, PlaysNeedsAutoplay) {
    // A count of 2 is within the range --plays accepts, so the refusal comes from the absence of
    // --autoplay alone.
    const Result r = Run("--headless --frames 2 --plays 2");
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_NE(r.output.find("--plays only goes with --autoplay"), std::string::npos) << r.output;
}

}  // namespace
