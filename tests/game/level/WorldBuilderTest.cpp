// The world built around a level's road: nothing of it stands inside a hole piece's pit, where
// the body drops and the camera looks.
#include "game/level/WorldBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/Mesh.h"
#include "game/level/LevelFile.h"

namespace {

TEST(WorldBuilderTest, NoPillarOrIslandStandsInAHolePiecesPit) {
    // 12 m of road, then a 4 m hole piece (radius 1.2, pit 1.6 deep) at z 12..16.
    std::vector<std::string> errors;
    const auto file = game::LevelFile::Parse(R"({
      "road": [{"type": "straight", "length": 12},
               {"type": "hole", "length": 4, "radius": 1.2}],
      "forceZones": []
    })",
                                             "hole.json", &errors);
    ASSERT_TRUE(file) << errors.front();
    const auto world = game::WorldBuilder::Build(*file, {0.5f, 0.7f, 1, 1});
    ASSERT_FALSE(world.land->positions.empty());
    int inPit = 0;
    for (const auto& p : world.land->positions) {
        const float dx = p.x, dz = p.z - 14;  // the opening's centre
        if (dx * dx + dz * dz < 1.2f * 1.2f && p.y > -1.7f) ++inPit;
    }
    EXPECT_EQ(inPit, 0);
}

// Left of the road (negative x) as much as right of it: a prop off the road stands on a pillar
// down to the ground, its look salted by where it stands.
TEST(WorldBuilderTest, APropLeftOfTheRoadStandsOnAPillar) {
    std::vector<std::string> errors;
    const auto file = game::LevelFile::Parse(R"({
      "road": [{"type": "ramp", "length": 6}],
      "hole": {"position": [0, 2, 4], "size": [5, 2, 3]},
      "forceZones": [],
      "props": [{"shape": "box", "size": [8, 8, 8], "position": [-6, 4, 4]}]
    })",
                                             "left.json", &errors);
    ASSERT_TRUE(file) << errors.front();
    const auto world = game::WorldBuilder::Build(*file, {0.5f, 0.7f, 1, 1});
    int underProp = 0;
    for (const auto& p : world.land->positions)
        if (std::abs(p.x + 6) < 0.7f && std::abs(p.z - 4) < 0.7f && p.y < -0.5f) ++underProp;
    EXPECT_GT(underProp, 0);
}

}  // namespace
