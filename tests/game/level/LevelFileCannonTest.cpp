// The level format's cannon keys: bullets, targets and shot points are read with their defaults,
// broken values are named by file and JSON path, and the targets are built as their named props.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/level/LevelFile.h"
#include "game/level/LevelLoader.h"
#include "game/props/ShotTarget.h"
#include "tests/support/GameFixture.h"

namespace {

using nlohmann::json;

// A valid file with a board as target 0, a stack of three blocks as target 1 and one shot point.
// Sizes are left out so that the tests meet the defaults, and broken cases change one value in a
// copy.
json Range() {
    return json::parse(R"({
        "road": [{"type": "straight", "length": 20}],
        "hole": {"position": [0, -2, 22], "size": [3, 1, 3]},
        "forceZones": [],
        "bullets": 3,
        "targets": [{"kind": "board", "position": [-2, 1.9, 12]},
                    {"kind": "block", "position": [1, 0, 9], "stack": 3}],
        "shots": [{"z": 4}]
    })");
}

// Reads the file twice: once as it stands, and once without the bullets key, which is optional and
// then counts as 0.
TEST(LevelFileCannonTest, BulletsTargetsAndShotsAreReadWithTheirDefaults) {
    std::vector<std::string> errors;
    const auto file = game::LevelFile::Parse(Range().dump(), "level1.json", &errors);
    ASSERT_TRUE(file) << (errors.empty() ? "" : errors[0]);
    EXPECT_EQ(file->bullets, 3);
    ASSERT_EQ(file->targets.size(), 2u);
    EXPECT_EQ(file->targets[0].kind, game::LevelTarget::Kind::Board);
    // Neither target gives a size, and the default depends on the kind: a wide, thin plate for the
    // board, a cube of 0.8 for the block.
    EXPECT_EQ(file->targets[0].size, engine::Vector3(2, 2, 0.3f));
    EXPECT_FLOAT_EQ(file->targets[0].post, 1.2f);
    EXPECT_EQ(file->targets[1].size, engine::Vector3(0.8f, 0.8f, 0.8f));
    EXPECT_EQ(file->targets[1].stack, 3);
    ASSERT_EQ(file->shots.size(), 1u);
    EXPECT_FLOAT_EQ(file->shots[0].z, 4);

    json bare = Range();
    bare.erase("bullets");
    EXPECT_EQ(game::LevelFile::Parse(bare.dump(), "level1.json", &errors)->bullets, 0);
}

// Each case pairs one change to the valid file with the message it must cause. Limits are tried
// from outside, such as -1 bullets or a stack of 0, and 2.5 shows that a fraction is refused, not
// rounded.
TEST(LevelFileCannonTest, BrokenValuesAreNamedByFileAndPath) {
    const struct {
        std::function<void(json&)> change;
        const char* message;
    } cases[] = {
        {[](json& d) { d["bullets"] = -1; },
         "level1.json: bullets: expected a whole number 0 .. 100"},
        {[](json& d) { d["bullets"] = 2.5; },
         "level1.json: bullets: expected a whole number 0 .. 100"},
        {[](json& d) { d["targets"][0]["kind"] = "disc"; },
         "level1.json: targets[0].kind: expected block or board"},
        {[](json& d) { d["targets"][1].erase("position"); },
         "level1.json: targets[1].position: missing"},
        {[](json& d) { d["targets"][1]["stack"] = 0; },
         "level1.json: targets[1].stack: expected a whole number 1 .. 20"},
        {[](json& d) { d["targets"][0]["colour"] = "#FF0000"; },
         "level1.json: targets[0].colour: unknown key"},
        {[](json& d) { d["shots"][0] = json::object(); }, "level1.json: shots[0].z: missing"},
        {[](json& d) { d["shots"] = 5; }, "level1.json: shots: expected a list"},
    };
    for (const auto& c : cases) {
        // A new document for each case, so that one case's damage cannot cause the next one's
        // error.
        json doc = Range();
        c.change(doc);
        std::vector<std::string> errors;
        EXPECT_FALSE(game::LevelFile::Parse(doc.dump(), "level1.json", &errors)) << c.message;
        ASSERT_FALSE(errors.empty()) << c.message;
        // Looks at the first error alone, so the changed value has to be reported before anything
        // else; the text around the expected message is free.
        EXPECT_NE(errors[0].find(c.message), std::string::npos) << errors[0];
    }
}

class LevelTargetsBuildTest : public testsupport::GameFixture {};

// Parses the file, builds its background template and puts an instance into the scene, then finds
// the props by path. The number in a name is the target's index in the file's list, not a count
// for its kind: the board is Board0 and the stack after it Blocks1.
TEST_F(LevelTargetsBuildTest, TargetsBecomeNamedSolidPropsTheCannonAimsAt) {
    std::vector<std::string> errors;
    const auto file = game::LevelFile::Parse(Range().dump(), "level1.json", &errors);
    ASSERT_TRUE(file);
    engine::SceneObject* root = nullptr;
    Load([&](engine::Application&) {
        root = Scene().Instantiate(game::LevelLoader::BuildTemplate(*file));
    });
    engine::SceneObject* board = root->Find("Targets/Board0");
    ASSERT_TRUE(board);
    EXPECT_EQ(board->GetComponent<game::ShotTarget>()->kind, game::ShotTarget::Kind::Board);
    EXPECT_TRUE(board->GetComponent<engine::BoxCollider>());
    EXPECT_FALSE(board->GetComponent<engine::RigidBody>());  // it stands
    ASSERT_TRUE(root->Find("Targets/Post0"));
    // The post holds up the board without being a target itself, so it must not carry the
    // component that marks one.
    EXPECT_FALSE(root->Find("Targets/Post0")->GetComponent<game::ShotTarget>());
    for (int j = 0; j < 3; ++j) {
        engine::SceneObject* box = root->Find("Targets/Blocks1/Block1_" + std::to_string(j));
        ASSERT_TRUE(box) << j;
        EXPECT_TRUE(box->GetComponent<engine::RigidBody>());
        EXPECT_EQ(box->GetComponent<game::ShotTarget>()->kind, game::ShotTarget::Kind::Block);
        // The target's position is the foot of the stack, so a block's centre lies half a block
        // above it plus one block for each one below: 0.4, 1.2 and 2.0.
        EXPECT_NEAR(box->Position().y, 0.4f + 0.8f * float(j), 1e-4);
    }
}

}  // namespace
