// The shipped levels as a player meets them, in whole headless runs of the game: each is won by
// the built-in player with a score, while rolling through with one tap and no drag never wins it
// or scores far less; and three autoplayed plays in a row each succeed with a score. Results are
// read from the publisher's finished notices in the trace.
#include <optional>
#include <string>

#include "tests/support/BlobroadRunFixture.h"

namespace {

namespace fs = std::filesystem;

struct Finish {
    bool success = false;
    double score = 0;
    std::string level;
};

class ShippedLevelPlayTest : public testsupport::BlobroadRunFixture {
protected:
    /// Every finished notice of a headless run of `args` on data folder `name` of its own.
    std::vector<Finish> Finishes(const std::string& name, const std::string& args) {
        const fs::path trace = dir / (name + ".jsonl");
        const auto r = RunWith("", "--headless --seed 1 --data-dir '" + (dir / name).string() +
                                       "' --trace '" + trace.string() + "' " + args);
        EXPECT_EQ(r.exitCode, 0) << r.output;
        std::vector<Finish> out;
        for (const auto& line : ReadTrace(trace))
            if (line["ev"] == "sdk" && line["name"] == "GameFinished")
                out.push_back({line["success"].get<bool>(), line["score"].get<double>(),
                               line["level"].get<std::string>()});
        return out;
    }

    /// A folder holding only `level`, as the first level.
    fs::path Alone(const fs::path& level) {
        const fs::path folder = dir / ("levels-" + level.stem().string());
        fs::create_directories(folder);
        fs::copy_file(level, folder / "level1.json");
        return folder;
    }
};

TEST_F(ShippedLevelPlayTest, EachLevelIsWonWithAScoreByPlayingAndNotByATapAlone) {
    int levels = 0;
    for (const auto& entry :
         fs::directory_iterator(fs::path(BLOBROAD_SOURCE_DIR) / "content/levels")) {
        const std::string name = entry.path().stem().string();
        const fs::path folder = Alone(entry.path());
        const auto played = Finishes(
            name + "-auto", "--autoplay --seconds 120 --levels-dir '" + folder.string() + "'");
        ASSERT_EQ(played.size(), 1u) << name;
        EXPECT_TRUE(played[0].success) << name;
        EXPECT_GT(played[0].score, 0) << name;

        const fs::path tap = Write(name + "-tap.txt", "3.0 down 0.5 0.5\n3.05 up\n");
        const auto tapped =
            Finishes(name + "-tap", "--seconds 60 --levels-dir '" + folder.string() +
                                        "' --input '" + tap.string() + "'");
        const bool won = !tapped.empty() && tapped[0].success;
        const double score = tapped.empty() ? 0 : tapped[0].score;
        EXPECT_TRUE(!won || score < played[0].score / 2)
            << name << ": one tap and no drag won with " << score << " against " << played[0].score;
        ++levels;
    }
    EXPECT_GE(levels, 3);
}

TEST_F(ShippedLevelPlayTest, ThreeAutoplayedPlaysEachSucceedWithAScore) {
    const auto finishes = Finishes("plays", "--autoplay --plays 3 --seconds 300");
    ASSERT_EQ(finishes.size(), 3u);
    for (size_t i = 0; i < finishes.size(); ++i) {
        EXPECT_TRUE(finishes[i].success) << "play " << i + 1;
        EXPECT_GT(finishes[i].score, 0) << "play " << i + 1;
        EXPECT_EQ(finishes[i].level, std::to_string(i + 1));
    }
}

}  // namespace
