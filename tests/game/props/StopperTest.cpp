// Stopper: the level's barrier stands in front of the body while the home screen is up and is gone
// once the play starts.
#include "game/props/Stopper.h"

#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "game/level/LevelFile.h"
#include "game/level/LevelLoader.h"
#include "tests/game/flow/FlowFixture.h"

namespace {

// The test's own level: a road of one straight, 8 long, with one barrier on it at z 2.5 and no
// force zones. Text that does not parse fails the test with the first error, and the empty level
// returned then avoids reading an empty optional.
game::LevelFile StopperLevel() {
    std::vector<std::string> errors;
    auto file = game::LevelFile::Parse(R"({
        "road": [{"type": "straight", "length": 8}],
        "hole": {"position": [0, -2, 10], "size": [3, 1, 3]},
        "forceZones": [],
        "stoppers": [{"position": [0, 0.4, 2.5], "size": [3, 0.8, 0.25]}]
    })",
                                       "stopper.json", &errors);
    EXPECT_TRUE(file) << (errors.empty() ? "" : errors[0]);
    return file.value_or(game::LevelFile{});
}

class StopperTest : public testsupport::FlowFixture {
protected:
    StopperTest() {
        // Set in the constructor, which googletest runs before SetUp, so the level is already
        // chosen by then.
        options = testsupport::TestLevelsScene({"Level1"},
                                               game::LevelLoader::BuildTemplate(StopperLevel()));
    }
};

TEST_F(StopperTest, TheBarrierStandsAtHomeAndIsGoneOnceThePlayStarts) {
    EnterAndSettle(game::GameMode::Home);
    engine::SceneObject* stopper = Scene().FindDeep("Stopper0");
    ASSERT_NE(stopper, nullptr);
    ASSERT_NE(stopper->GetComponent<game::Stopper>(), nullptr);
    EXPECT_TRUE(stopper->ActiveInHierarchy());
    EXPECT_FALSE(stopper->GetComponent<engine::BoxCollider>()->IsTrigger());
    StepSeconds(1);
    EXPECT_TRUE(stopper->ActiveInHierarchy()) << "it stays while the game is at home";

    EnterAndSettle(game::GameMode::Play);
    // ActiveSelf reads the barrier's own flag, so a parent being switched off would not pass for
    // the barrier being gone.
    EXPECT_FALSE(stopper->ActiveSelf());
}

}  // namespace
