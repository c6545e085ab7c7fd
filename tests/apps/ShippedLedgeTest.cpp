// The last level's ledge met slowly: a full body that reaches it at rest must still get over it,
// or the play could never end (nothing else moves a body held up in front of a ledge; the built-in
// player met it so in long soaks). The ledge, as level12.json gives it, is rebuilt on a straight
// road just ahead of the start and played by the built-in player holding the body full, with
// three seeds.
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/BlobroadRunFixture.h"

namespace {

namespace fs = std::filesystem;

class ShippedLedgeTest : public testsupport::BlobroadRunFixture {};

TEST_F(ShippedLedgeTest, AFullBodyAtRestGetsOverTheLastLevelsLedge) {
    std::ifstream in(fs::path(BLOBROAD_SOURCE_DIR) / "content/levels/level12.json");
    const nlohmann::json level = nlohmann::json::parse(in);
    // The ledge: the wall that stands on the road (its top below 0.7 m above its foot).
    const nlohmann::json* ledge = nullptr;
    for (const auto& wall : level["walls"])
        if (wall["size"][0].get<float>() >= 3 && wall["size"][1].get<float>() < 0.7f) ledge = &wall;
    ASSERT_NE(ledge, nullptr) << "level 12 has no ledge";
    const float height = (*ledge)["size"][1];
    nlohmann::json test = {
        {"name", "level 12's ledge, met at rest"},
        {"sky", 0},
        {"roadColour", "#8EC9FF"},
        {"road",
         {{{"type", "straight"}, {"length", 24}},
          {{"type", "hole"}, {"length", 4}, {"radius", 1.2}}}},
        {"walls",
         {{{"position", {0, height / 2, 3.2}}, {"size", (*ledge)["size"]}, {"colour", "#F77F00"}}}},
        {"drops", {{{"position", {0, -9, 14}}, {"size", {40, 2, 60}}}}},
        {"hints", {{{"fromZ", 0}, {"toZ", 40}, {"drag", 0.1}}}},
        {"forceZones", nlohmann::json::array()}};
    fs::create_directories(dir / "levels");
    std::ofstream(dir / "levels/level1.json") << test.dump();
    for (int seed = 1; seed <= 3; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed) + ", ledge " + std::to_string(height) + " m");
        const fs::path trace = dir / ("trace" + std::to_string(seed) + ".jsonl");
        const auto r = Run("--headless --autoplay --plays 1 --seconds 40 --seed " +
                           std::to_string(seed) + " --levels-dir '" + (dir / "levels").string() +
                           "' --trace '" + trace.string() + "'");
        ASSERT_EQ(r.exitCode, 0) << r.output;
        // Past the ledge the play ends one way or another (a full body may miss the hole).
        bool ended = false;
        for (const auto& line : ReadTrace(trace))
            ended = ended || (line["ev"] == "sdk" && line["name"] == "GameFinished");
        EXPECT_TRUE(ended) << "the play never ended: the body stayed in front of the ledge";
    }
}

}  // namespace
