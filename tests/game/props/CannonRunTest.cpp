// The cannon in whole runs of the game: a flick up fires at the board ahead and scores 100; the
// built-in player fires at a level's shot points and scores, while the same level rolled through
// without a drag scores nothing. The score is read from the publisher's finished notice.
#include <string>

#include "tests/support/BlobroadRunFixture.h"

namespace {

namespace fs = std::filesystem;

// A straight road to a hole, with a stack of blocks and a board beside it.
const char* kRange = R"({
  "road": [{"type": "straight", "length": 26, "width": 4}],
  "hole": {"position": [0, -2.2, 28.5], "size": [3.5, 2, 3]},
  "drops": [{"position": [0, -9, 20], "size": [40, 2, 80]}],
  "forceZones": [],
  "bullets": 6,
  "targets": [
    {"kind": "block", "position": [1.3, 0, 12], "stack": 3, "size": [0.6, 0.6, 0.6]},
    {"kind": "board", "position": [-2.2, 1.9, 16], "size": [1.8, 1.8, 0.3]}
  ],
  "shots": [{"z": 5}, {"z": 10}],
  "hints": [{"fromZ": 0, "toZ": 40, "drag": 0.02}]
})";

// The same road with only the board.
const char* kBoard = R"({
  "road": [{"type": "straight", "length": 26, "width": 4}],
  "hole": {"position": [0, -2.2, 28.5], "size": [3.5, 2, 3]},
  "drops": [{"position": [0, -9, 20], "size": [40, 2, 80]}],
  "forceZones": [],
  "bullets": 2,
  "targets": [{"kind": "board", "position": [-2.2, 1.9, 16], "size": [1.8, 1.8, 0.3]}]
})";

class CannonRunTest : public testsupport::BlobroadRunFixture {
protected:
    /// A folder holding `level` as its one level file.
    fs::path Levels(const std::string& name, const char* level) {
        fs::create_directories(dir / name);
        std::ofstream(dir / name / "level1.json") << level;
        return dir / name;
    }

    /// The score of the run's first finished notice (-1 without one), after a run of `args`.
    double FinishedScore(const std::string& args) {
        const fs::path trace = dir / "trace.jsonl";
        const auto r = Run("--headless --seconds 16 --trace '" + trace.string() + "' " + args);
        EXPECT_EQ(r.exitCode, 0) << r.output;
        for (const auto& line : ReadTrace(trace))
            if (line["ev"] == "sdk" && line["name"] == "GameFinished")
                return line["score"].get<double>();
        return -1;
    }
};

TEST_F(CannonRunTest, AFlickUpFiresAtTheBoardAheadAndScores100) {
    // Tap to start; later press, drag down a little, then flick up past the hop's threshold.
    const fs::path script = Write("flick.txt",
                                  "3.0 down 0.5 0.5\n3.05 up\n"
                                  "4.0 down 0.5 0.5\n4.1 move 0.5 0.45\n4.2 move 0.5 0.55\n"
                                  "4.3 up\n");
    const fs::path levels = Levels("board", kBoard);
    EXPECT_EQ(
        FinishedScore("--levels-dir '" + levels.string() + "' --input '" + script.string() + "'"),
        100);
}

TEST_F(CannonRunTest, TheBuiltInPlayerScoresWhereARollWithoutADragScoresNothing) {
    const fs::path levels = Levels("range", kRange);
    EXPECT_GT(FinishedScore("--levels-dir '" + levels.string() + "' --autoplay"), 0);
    const fs::path tap = Write("tap.txt", "3.0 down 0.5 0.5\n3.05 up\n");
    EXPECT_EQ(
        FinishedScore("--levels-dir '" + levels.string() + "' --input '" + tap.string() + "'"), 0);
}

}  // namespace
