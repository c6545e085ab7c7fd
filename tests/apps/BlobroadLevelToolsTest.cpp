// The level maker's options, run as a person or CI would: --level plays a chosen level and keeps
// the stored progress, --check-levels --play plays each level with the built-in player, and
// --record writes a pointer script that replays the run headless to the same trace.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/BlobroadRunFixture.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Works on the files a run leaves behind. A name ties the helpers together: Trace(name) has to be
// among a run's arguments before Lines(name) or Finishes(name) can read that run's file.
class BlobroadLevelToolsTest : public testsupport::BlobroadRunFixture {
protected:
    // Starts with a space so that it can be appended straight to other arguments.
    std::string Trace(const std::string& name) {
        return " --trace '" + (dir / (name + ".jsonl")).string() + "'";
    }
    /// The trace's lines of `events` (mode changes, publisher notices, pressure), without the
    /// run's own start and end.
    std::vector<Json> Lines(const std::string& name,
                            std::vector<std::string> events = {"mode", "sdk", "pressure"}) {
        // Keeps whole JSON lines in file order, so comparing two results compares every field. A
        // kind listed twice in `events` would add its lines twice.
        std::vector<Json> out;
        for (const Json& line : ReadTrace(dir / (name + ".jsonl")))
            for (const std::string& ev : events)
                if (line["ev"] == ev) out.push_back(line);
        return out;
    }
    /// The "success"/"score"/"level" of each finished play.
    std::vector<Json> Finishes(const std::string& name) {
        std::vector<Json> out;
        for (const Json& line : Lines(name, {"sdk"}))
            if (line["name"] == "GameFinished") out.push_back(line);
        return out;
    }
    /// The command the recorded script's last line gives to replay it.
    static std::string ReplayArguments(const fs::path& script) {
        // rfind with position 0 tests for a prefix, and 19 is the length of "# replay: blobroad ",
        // so only the arguments remain. If several lines match, the last wins; if none does, the
        // result is empty.
        std::ifstream in(script);
        std::string line, replay;
        while (std::getline(in, line))
            if (line.rfind("# replay: blobroad ", 0) == 0) replay = line.substr(19);
        return replay;
    }
};

TEST_F(BlobroadLevelToolsTest,
       LevelPlaysThatLevelAndTheNextAfterASuccessAndKeepsTheStoredProgress) {
    // A play of level 1 stores level 2 and a best score.
    ASSERT_EQ(Run("--headless --autoplay --seconds 120").exitCode, 0);
    const Json before = StoredRecord(dir / "data");
    // The stored level has to be below the 3 asked for next, or progress wrongly saved by that run
    // might not show.
    ASSERT_EQ(before["topLevel"], 2);

    // Two plays are needed to see the step from level 3 to level 4 after a win.
    const auto r = Run("--headless --autoplay --plays 2 --seconds 240 --level 3" + Trace("level"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::vector<std::string> started;
    for (const Json& line : Lines("level", {"sdk"}))
        if (line["name"] == "GameStarted") started.push_back(line["level"]);
    EXPECT_EQ(started, (std::vector<std::string>{"3", "4"}));
    const auto finishes = Finishes("level");
    // Stops here if a play is missing, since finishes[0] below would read past the end of an empty
    // list.
    ASSERT_EQ(finishes.size(), 2u);
    EXPECT_TRUE(finishes[0]["success"].get<bool>());
    const Json after = StoredRecord(dir / "data");
    EXPECT_EQ(after["topLevel"], before["topLevel"]);
    EXPECT_EQ(after["clearLevel"], before["clearLevel"]);
    EXPECT_EQ(after["topScore"], before["topScore"]);
}

TEST_F(BlobroadLevelToolsTest, CheckLevelsPlayWarnsAboutALevelTheBuiltInPlayerCannotWin) {
    const fs::path levels = dir / "levels";
    fs::create_directories(levels);
    // A shipped level serves as the one that can be won, so the warning must single out
    // level2.json.
    fs::copy_file(fs::path(BLOBROAD_SOURCE_DIR) / "content/levels/level1.json",
                  levels / "level1.json");
    // A trigger across the road catches the body a few metres from the start.
    std::ofstream(levels / "level2.json") << R"({
      "road": [{"type": "straight", "length": 30}, {"type": "ramp", "length": 6, "rise": -1.5}],
      "hole": {"position": [0, -2.8, 38.5], "size": [3.5, 2, 3]},
      "drops": [{"position": [0, -9, 20], "size": [40, 2, 80]},
                {"position": [0, 1, 10], "size": [8, 3, 1]}],
      "forceZones": []})";
    const auto r = RunWith("", "--check-levels --play --levels-dir '" + levels.string() + "'");
    // Both files read as OK and 0 are broken, yet the exit code is 1: an unwon level alone fails
    // the check.
    EXPECT_EQ(r.exitCode, 1) << r.output;
    for (const char* line :
         {"level1.json: OK", "level2.json: OK", "level1.json: level 1 (seed 1): won in ",
          "level2.json: level 2 (seed 1): the built-in player cannot win it (fail at ",
          "2 level files in", "0 broken, 1 not won by the built-in player"})
        EXPECT_NE(r.output.find(line), std::string::npos) << line << "\n" << r.output;

    // With only the winnable level left, the same command must return 0, which ties the earlier
    // failure to level2.json.
    fs::remove(levels / "level2.json");
    const auto good = RunWith("", "--check-levels --play --levels-dir '" + levels.string() + "'");
    EXPECT_EQ(good.exitCode, 0) << good.output;
    EXPECT_NE(good.output.find("0 broken, 0 not won"), std::string::npos) << good.output;
}

TEST_F(BlobroadLevelToolsTest, ARecordedPlayReplaysHeadlessToTheSameTrace) {
    const fs::path script = dir / "recorded.txt";
    const auto r = Run("--headless --autoplay --seed 7 --record '" + script.string() + "'" +
                       Trace("recorded"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::ifstream in(script);
    std::stringstream text;
    text << in.rdbuf();
    // The line ends are part of the first two texts, so "# seed 70" would not pass for seed 7. The
    // dpi value is left open.
    for (const char* header : {"# seed 7\n", "# level 1\n", "# size 540x960, dpi "})
        EXPECT_NE(text.str().find(header), std::string::npos) << text.str();
    const std::string replay = ReplayArguments(script);
    // Stops before an empty or wrong command is run as the replay.
    ASSERT_NE(replay.find("--headless --input " + script.string()), std::string::npos) << replay;

    // The replay: no built-in player, its own data folder, the script's command.
    const auto again =
        RunWith("", replay + " --data-dir '" + (dir / "replay").string() + "'" + Trace("replayed"));
    ASSERT_EQ(again.exitCode, 0) << again.output;
    const auto finishes = Finishes("replayed");
    // Two traces without plays would also compare equal, so the replay must first show one
    // finished, won play with a score.
    ASSERT_EQ(finishes.size(), 1u);
    EXPECT_TRUE(finishes[0]["success"].get<bool>());
    EXPECT_GT(finishes[0]["score"].get<double>(), 0);
    EXPECT_EQ(Lines("replayed"), Lines("recorded"));
}

TEST_F(BlobroadLevelToolsTest, BadValuesAndUnwritableRecordingsStopWithAMessage) {
    // Only "folder" is made; "missing" stays absent so that opening a file in it fails.
    fs::create_directories(dir / "folder");
    struct Case {
        std::string args;
        int exitCode;
        std::string mentions;
    };
    // Arguments refused up front give 2. /dev/full can be opened but every write to it fails, so
    // that error comes from writing and gives 1.
    const Case cases[] = {
        {"--level 0", 2, "--level needs a whole level number from 1 to 1000000000, not '0'"},
        {"--level two", 2, "not 'two'"},
        {"--play", 2, "--play only goes with --check-levels"},
        {"--record", 2, "--record needs a pointer script file to write"},
        {"--record '" + (dir / "folder").string() + "'", 2, "not the folder"},
        {"--record '" + (dir / "missing/rec.txt").string() + "'", 2,
         "--record cannot write the pointer script " + (dir / "missing/rec.txt").string() +
             ": No such file or directory"},
        {"--record /dev/full", 1, "cannot write pointer script /dev/full: No space left on device"},
    };
    for (const Case& c : cases) {
        // The case's arguments come first, so a bare --record is followed by --headless, which
        // must not be taken as its file name. The frame limit ends a run that does start.
        const auto r = Run(c.args + " --headless --frames 3");
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.mentions), std::string::npos) << c.args << "\n" << r.output;
    }
}

}  // namespace
