// The shipped levels as a player meets them, in whole headless runs of the game. Each level file
// (one test each, whatever files content/levels holds) is played eight times on its own: by the
// built-in player with seeds 1..5, which must win every time (with a score where the level has
// targets), and with one tap and then no drag, the drag held fully up and held fully down, none of
// which may win (the first level, which teaches the drag, may be won that way, only with less
// score than the built-in player's). Each test prints one line: every run's result, play time and
// score. And three autoplayed plays in a row each succeed with a score. Results are read from the
// publisher's finished notices in the trace.
#include <algorithm>
#include <cctype>
#include <future>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/BlobroadRunFixture.h"

namespace {

namespace fs = std::filesystem;

const fs::path kLevels = fs::path(BLOBROAD_SOURCE_DIR) / "content/levels";

struct Finish {
    bool success = false;
    double score = 0;
    std::string level;
};

/// One play of a level: how it ended (if it did) and when, from the Play mode on.
struct Play {
    std::string name;  // auto1..auto5, none, up, down
    bool ended = false;
    bool success = false;
    double seconds = 0;  // game seconds from the Play mode to the finished notice
    double score = 0;

    std::string Text() const {
        std::ostringstream out;
        out << name << ' ';
        if (!ended) return out.str() + "no end";
        out << (success ? "success " : "FAIL ") << std::fixed << std::setprecision(1) << seconds
            << "s " << std::setprecision(0) << score;
        return out.str();
    }
};

/// The level files, ordered as the game orders them (by the number in the name).
std::vector<fs::path> LevelFiles() {
    std::vector<fs::path> files;
    if (fs::is_directory(kLevels))
        for (const auto& entry : fs::directory_iterator(kLevels))
            if (entry.path().extension() == ".json") files.push_back(entry.path());
    const auto number = [](const fs::path& p) {
        const std::string stem = p.stem().string();
        const auto digit = std::find_if(stem.begin(), stem.end(), ::isdigit);
        return digit == stem.end() ? 0L : std::stol(std::string(digit, stem.end()));
    };
    std::sort(files.begin(), files.end(), [&](const fs::path& a, const fs::path& b) {
        return number(a) != number(b) ? number(a) < number(b) : a < b;
    });
    return files;
}

std::vector<std::string> LevelFileNames() {
    std::vector<std::string> names;
    for (const auto& file : LevelFiles())
        names.push_back(file.filename().string());
    return names;
}

/// A test name from a file name: letters and digits kept, anything else an underscore.
std::string TestName(const ::testing::TestParamInfo<std::string>& info) {
    std::string name = fs::path(info.param).stem().string();
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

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
};

/// One shipped level file, played eight ways.
class ShippedLevelTest : public testsupport::BlobroadRunFixture,
                         public ::testing::WithParamInterface<std::string> {
protected:
    static constexpr int kSeconds = 120;  // real seconds a run may take; a stuck body never ends

    ShippedLevelTest() {
        // The parameterised test's name holds '/', which is no file name.
        dir = fs::temp_directory_path() / ("blobroad-run-" + std::to_string(::getpid()) +
                                           "-ShippedLevel-" + fs::path(GetParam()).stem().string());
    }

    /// A folder holding only the level, as the first level.
    fs::path Alone() {
        const fs::path folder = dir / "levels";
        fs::create_directories(folder);
        fs::copy_file(kLevels / GetParam(), folder / "level1.json");
        return folder;
    }

    /// One headless run with `args`; its own data folder and trace are named `name`.
    Play RunPlay(const std::string& name, const std::string& args) const {
        const fs::path trace = dir / (name + ".jsonl");
        const auto r =
            RunWith("", "--headless --seconds " + std::to_string(kSeconds) + " --data-dir '" +
                            (dir / name).string() + "' --trace '" + trace.string() + "' " + args);
        EXPECT_EQ(r.exitCode, 0) << name << ": " << r.output;
        Play play{name};
        double playStart = 0;
        for (const auto& line : ReadTrace(trace)) {
            if (line["ev"] == "mode" && line["to"] == "Play") playStart = line["t"].get<double>();
            if (line["ev"] == "sdk" && line["name"] == "GameFinished" && !play.ended) {
                play.ended = true;
                play.success = line["success"].get<bool>();
                play.score = line["score"].get<double>();
                play.seconds = line["t"].get<double>() - playStart;
            }
        }
        return play;
    }
};

TEST_P(ShippedLevelTest, IsWonByPlayingAndByNoFixedDrag) {
    const fs::path folder = Alone();
    const std::string levelArgs = "--levels-dir '" + folder.string() + "' ";
    // A tap to start, then nothing; or a second touch dragged fully up or fully down and held.
    const std::string tap = "3.0 down 0.5 0.5\n3.05 up\n";
    const std::vector<std::pair<std::string, std::string>> held = {
        {"none", tap},
        {"up", tap + "3.5 down 0.5 0.5\n3.6 move 0.5 0.62\n"},
        {"down", tap + "3.5 down 0.5 0.5\n3.6 move 0.5 0.38\n"}};

    std::vector<std::future<Play>> runs;
    for (int seed = 1; seed <= 5; ++seed)
        runs.push_back(std::async(std::launch::async, [this, seed, levelArgs] {
            return RunPlay("auto" + std::to_string(seed),
                           levelArgs + "--autoplay --seed " + std::to_string(seed));
        }));
    for (const auto& [name, script] : held) {
        const fs::path input = Write(name + ".txt", script);
        runs.push_back(std::async(std::launch::async, [this, name, input, levelArgs] {
            return RunPlay(name, levelArgs + "--seed 1 --input '" + input.string() + "'");
        }));
    }
    std::vector<Play> plays;
    for (auto& run : runs)
        plays.push_back(run.get());

    std::string line = GetParam();
    for (const Play& play : plays)
        line += " | " + play.Text();
    std::cout << "[ level    ] " << line << std::endl;
    RecordProperty("plays", line);

    const nlohmann::json level = nlohmann::json::parse(std::ifstream(kLevels / GetParam()));
    const bool hasTargets = level.contains("targets") && !level["targets"].empty();
    double lowestAutoScore = 1e300;
    for (int i = 0; i < 5; ++i) {
        const Play& play = plays[i];
        EXPECT_TRUE(play.ended && play.success) << GetParam() << ": " << play.Text();
        if (hasTargets) {
            EXPECT_GT(play.score, 0) << GetParam() << ": " << play.Text();
        }
        lowestAutoScore = std::min(lowestAutoScore, play.score);
    }
    const bool first = LevelFiles().front().filename() == GetParam();
    for (size_t i = 5; i < plays.size(); ++i) {
        const Play& play = plays[i];
        const bool won = play.ended && play.success;
        if (first) {
            EXPECT_TRUE(!won || play.score < lowestAutoScore)
                << GetParam() << ": " << play.Text() << " against " << lowestAutoScore;
        } else {
            EXPECT_FALSE(won) << GetParam() << ": " << play.Text();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedLevelTest, ::testing::ValuesIn(LevelFileNames()),
                         TestName);

TEST_F(ShippedLevelPlayTest, TheGameShipsLevels) {
    EXPECT_GE(LevelFiles().size(), 3u);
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
