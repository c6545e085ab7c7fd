// Runs the blobroad executable headless, as a person or CI would, and reads its trace.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include "engine/platform/PreferenceStore.h"
#include "tests/support/RunCommand.h"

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

class BlobroadCommandLineTest : public ::testing::Test {
protected:
    fs::path dir = fs::temp_directory_path() /
                   ("blobroad-cli-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());

    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }

    Result Run(const std::string& args) {
        return testsupport::RunCommand(std::string(BLOBROAD_EXE) + " --data-dir '" +
                                       (dir / "data").string() + "' " + args + " 2>&1");
    }

    std::vector<nlohmann::json> ReadTrace(const fs::path& path) {
        std::vector<nlohmann::json> lines;
        std::ifstream in(path);
        for (std::string line; std::getline(in, line);)
            lines.push_back(nlohmann::json::parse(line));
        return lines;
    }

    fs::path Write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name) << text;
        return dir / name;
    }
};

TEST_F(BlobroadCommandLineTest, AHeadlessRunOfThreeSecondsTracesOneHundredEightyFrames) {
    const Result r = Run("--headless --seconds 3 --trace '" + (dir / "trace.jsonl").string() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("180 frames"), std::string::npos) << r.output;
    const auto trace = ReadTrace(dir / "trace.jsonl");
    ASSERT_FALSE(trace.empty());
    for (const auto& line : trace)
        for (const char* key : {"t", "rt", "frame", "ev"})
            EXPECT_TRUE(line.contains(key)) << line;
    EXPECT_EQ(trace.front()["ev"], "start");
    EXPECT_EQ(trace.back()["ev"], "end");
    EXPECT_EQ(trace.back()["frame"], 180);
    EXPECT_DOUBLE_EQ(trace.back()["rt"].get<double>(), 3.0);
    const bool logged = std::any_of(trace.begin(), trace.end(), [](const nlohmann::json& l) {
        return l["ev"] == "log" && l["level"] == "info";
    });
    EXPECT_TRUE(logged);
}

TEST_F(BlobroadCommandLineTest, TheTraceCanGoToStandardOutputAsPureJsonLines) {
    const std::string cmd = std::string(BLOBROAD_EXE) + " --data-dir '" + (dir / "data").string() +
                            "' --headless --frames 10 --trace - 2>/dev/null";
    std::FILE* pipe = ::popen(cmd.c_str(), "r");
    std::array<char, 256> buf;
    int lines = 0;
    std::string line;
    while (std::fgets(buf.data(), buf.size(), pipe)) {
        line += buf.data();
        if (line.back() != '\n') continue;
        EXPECT_NO_THROW(nlohmann::json::parse(line)) << line;
        ++lines;
        line.clear();
    }
    EXPECT_EQ(::pclose(pipe), 0);
    EXPECT_GE(lines, 2);
}

TEST_F(BlobroadCommandLineTest, BadOptionsAndScriptsStopWithExitCodeTwoNamingTheProblem) {
    const fs::path script = Write("drag.txt", "# a drag\n0.5 down 0.5 0.5\n1.0 jump 0.5 0.6\n");
    struct Case {
        std::string args;
        std::string mentions;
    };
    const Case cases[] = {
        {"--bogus", "'--bogus'"},
        {"--seconds soon", "--seconds"},
        {"--size 540", "--size"},
        {"--language Klingon", "Klingon"},
        {"--screenshot shot.png", "FILE@SECONDS"},
        {"--screenshot shot.png@soon", "shot.png@soon"},
        {"--input '" + script.string() + "' --headless", script.string() + ":3"},
        {"--input '" + (dir / "missing.txt").string() + "' --headless", "missing.txt"},
    };
    for (const Case& c : cases) {
        const Result r = Run(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.mentions), std::string::npos) << c.args << "\n" << r.output;
    }
}

// Home is entered at 1.72 s and its screen takes presses once faded in, 0.7 s later.
TEST_F(BlobroadCommandLineTest, ATapOnTheShownHomeScreenStartsAPlayAndTheRecordIsStored) {
    struct Case {
        const char* script;
        std::vector<std::string> modes;
    };
    const std::vector<Case> cases = {
        {"2.52 down 0.5 0.5\n2.57 up\n", {"Title", "Home", "Play"}},  // 0.8 s after Home
        {"2.22 down 0.5 0.5\n2.27 up\n", {"Title", "Home"}},          // 0.5 s: still fading in
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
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
        EXPECT_EQ(modes, c.modes);
        EXPECT_TRUE(recordWritten);
    }
}

// The stored user record of the run's data folder.
nlohmann::json StoredRecord(const fs::path& dataDir) {
    engine::PreferenceStore store;
    store.Open(engine::PreferenceStore::PathIn(dataDir.string()));
    return nlohmann::json::parse(store.GetString("com.blobroad.game.user", "{}"));
}

TEST_F(BlobroadCommandLineTest, TheBuiltInPlayerWinsTheThreeShippedLevelsInOrder) {
    const fs::path trace = dir / "trace.jsonl";
    const Result r = Run("--headless --autoplay --plays 3 --trace '" + trace.string() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::vector<std::string> results, started;
    int finishedWon = 0;
    for (const auto& line : ReadTrace(trace)) {
        if (line["ev"] == "mode" && (line["to"] == "EndSuccess" || line["to"] == "EndFail"))
            results.push_back(line["to"]);
        if (line["ev"] == "sdk" && line["name"] == "GameStarted") started.push_back(line["level"]);
        if (line["ev"] == "sdk" && line["name"] == "GameFinished" && line["success"] == true)
            ++finishedWon;
    }
    EXPECT_EQ(results, (std::vector<std::string>{"EndSuccess", "EndSuccess", "EndSuccess"}));
    EXPECT_EQ(started, (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(finishedWon, 3);
    EXPECT_EQ(StoredRecord(dir / "data")["topLevel"], 4);
}

TEST_F(BlobroadCommandLineTest, AFullDeflationAcrossLevelTwosHazardFailsAndLevelTwoComesAgain) {
    {
        engine::PreferenceStore store;
        fs::create_directories(dir / "data");
        store.Open(engine::PreferenceStore::PathIn((dir / "data").string()));
        store.SetString("com.blobroad.game.user", R"({"topLevel": 2, "clearLevel": 1})");
    }
    // Tap to start, then press again and drag down for good: the body stays flat.
    const fs::path script =
        Write("deflate.txt", "3.0 down 0.5 0.5\n3.05 up\n3.3 down 0.5 0.5\n3.4 move 0.5 0.3\n");
    const fs::path trace = dir / "trace.jsonl";
    const Result r = Run("--headless --seconds 45 --input '" + script.string() + "' --trace '" +
                         trace.string() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::vector<std::string> modes;
    bool failedLevelTwo = false;
    for (const auto& line : ReadTrace(trace)) {
        if (line["ev"] == "mode") modes.push_back(line["to"]);
        if (line["ev"] == "log" && line["msg"] == "LevelFailed : 2") failedLevelTwo = true;
    }
    EXPECT_EQ(modes, (std::vector<std::string>{"Title", "Home", "Play", "EndFail"}));
    EXPECT_TRUE(failedLevelTwo);
    EXPECT_EQ(StoredRecord(dir / "data")["topLevel"], 2);

    const fs::path tap = Write("tap.txt", "3.0 down 0.5 0.5\n3.05 up\n");
    const Result again = Run("--headless --seconds 4 --input '" + tap.string() + "' --trace -");
    EXPECT_NE(again.output.find(R"("name":"GameStarted","level":"2")"), std::string::npos)
        << again.output;
}

TEST_F(BlobroadCommandLineTest, PlaysNeedsAutoplay) {
    const Result r = Run("--headless --frames 2 --plays 2");
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_NE(r.output.find("--plays only goes with --autoplay"), std::string::npos) << r.output;
}

}  // namespace
