// Random touches for two minutes, as a restless player would give them: every play that ends,
// ends as a play may (a success or a fail) and in time. Each seed writes its own pointer script
// (down, move, up and back at random times and places, so the result screens get pressed too) and
// runs the blobroad executable headless on the shipped levels; the trace's mode changes show it.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "tests/support/RunCommand.h"

namespace {

namespace fs = std::filesystem;

constexpr double kRunSeconds = 120;
// Game seconds. A play that random touches end takes at most this long (the longest levels run
// 45 s when played well, a flat crawl longer). A play may also still be going when the run stops:
// a body waits at a closed door for as long as nobody pumps it open, which is the game's rule.
constexpr double kLongestPlay = 90;

// A pointer script drawn from `seed`. std::mt19937's sequence is fixed by the standard; the
// numbers are made from it here (not by the library's distributions) so every platform gets the
// same script.
std::string RandomScript(uint32_t seed) {
    std::mt19937 bits(seed);
    auto unit = [&bits] { return double(bits() >> 8) / double(1u << 24); };  // 0 <= u < 1
    std::ostringstream script;
    script.setf(std::ios::fixed);
    script.precision(3);
    bool down = false;
    double x = 0.5, y = 0.5;
    for (double t = 0.5 + unit(); t < kRunSeconds - 1; t += 0.02 + 0.78 * unit()) {
        const double pick = unit();
        script << t;
        if (!down && pick < 0.85) {
            x = unit(), y = unit();
            script << " down " << x << ' ' << y << '\n';
            down = true;
        } else if (down && pick < 0.30) {  // anywhere on the screen: a full drag one way
            x = unit(), y = unit();
            script << " move " << x << ' ' << y << '\n';
        } else if (down && pick < 0.60) {  // a short way: sizes in between
            x = std::clamp(x + 0.2 * unit() - 0.1, 0.0, 1.0);
            y = std::clamp(y + 0.2 * unit() - 0.1, 0.0, 1.0);
            script << " move " << x << ' ' << y << '\n';
        } else if (down && pick < 0.95) {
            script << " up\n";
            down = false;
        } else {
            script << " back\n";
        }
    }
    return script.str();
}

class BlobroadRandomInputTest : public ::testing::TestWithParam<uint32_t> {
protected:
    fs::path dir = fs::temp_directory_path() / ("blobroad-random-" + std::to_string(::getpid()) +
                                                "-" + std::to_string(GetParam()));

    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }
};

TEST_P(BlobroadRandomInputTest, EveryPlayEndsAsAPlayMayAndInTime) {
    const uint32_t seed = GetParam();
    const fs::path script = dir / "touches.txt";
    std::ofstream(script) << RandomScript(seed);
    const fs::path trace = dir / "trace.jsonl";
    const auto r = testsupport::RunCommand(
        std::string(BLOBROAD_EXE) + " --headless --seed " + std::to_string(seed) + " --seconds " +
        std::to_string(int(kRunSeconds)) + " --levels-dir '" + BLOBROAD_SOURCE_DIR +
        "/content/levels' --data-dir '" + (dir / "data").string() + "' --input '" +
        script.string() + "' --trace '" + trace.string() + "' 2>&1");
    ASSERT_EQ(r.exitCode, 0) << r.output;

    int plays = 0;
    double playStart = -1;
    std::ifstream in(trace);
    for (std::string text; std::getline(in, text);) {
        const auto line = nlohmann::json::parse(text);
        const double t = line["t"].get<double>();
        if (line["ev"] != "mode") continue;
        if (line["to"] == "Play") {
            ++plays;
            playStart = t;
        } else if (line["from"] == "Play") {
            EXPECT_TRUE(line["to"] == "EndSuccess" || line["to"] == "EndFail") << line;
            EXPECT_LE(t - playStart, kLongestPlay) << "play " << plays << " ended late: " << line;
            playStart = -1;
        }
    }
    EXPECT_GE(plays, 1) << "the script started no play";
}

INSTANTIATE_TEST_SUITE_P(Seeds, BlobroadRandomInputTest, ::testing::Range(1u, 21u),
                         [](const auto& info) { return "seed" + std::to_string(info.param); });

}  // namespace
