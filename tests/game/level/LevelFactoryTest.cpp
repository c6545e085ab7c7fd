/*
 * Checks how the level factory turns the game's current level number into one active level object.
 * Build makes a scene with one level for each given name, SetCurrentLevel sets the number, and
 * Generate then picks the object by name, switches it on and remembers it as Current. The tests
 * count active levels afterwards, which shows a level left on by an earlier choice.
 */
#include "game/level/LevelFactory.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/flow/Game.h"
#include "tests/support/GameFixture.h"
#include "tests/support/TestScene.h"

namespace {

class LevelFactoryTest : public testsupport::GameFixture {
protected:
    game::GameSceneParts s;
    void Build(const std::vector<std::string>& names) {
        // The callback refers to names and s, and the tests use s straight after Build, so it has
        // to run before Load returns.
        Load([&](engine::Application& a) {
            s = game::BuildGameScene(a, testsupport::TestLevelsScene(names));
        });
    }
    int ActiveCount() const {
        int n = 0;
        for (auto* level : s.levels)
            n += level->Owner().ActiveSelf() ? 1 : 0;
        return n;
    }
};

TEST_F(LevelFactoryTest, LevelNumberChoosesLevelCyclicallyAndActivatesOnlyIt) {
    // List order is not name order: the choice goes by name.
    Build({"Level3", "Level1", "Level5", "Level2", "Level4"});
    // With five levels the number in the name is (n - 1) % 5 + 1: 6 gives 1, 12 gives 2, and 10
    // gives 5 where a plain 10 % 5 would give 0.
    const struct {
        int number;
        const char* name;
    } cases[] = {{1, "Level1"}, {5, "Level5"}, {6, "Level1"}, {10, "Level5"}, {12, "Level2"}};
    for (const auto& c : cases) {
        s.game->SetCurrentLevel(c.number);
        game::Level* level = s.managers.levelFactory->Generate();
        ASSERT_NE(level, nullptr) << c.number;
        EXPECT_EQ(level->Owner().Name(), c.name) << c.number;
        EXPECT_EQ(s.managers.levelFactory->Current(), level);
        EXPECT_TRUE(level->Owner().ActiveSelf());
        EXPECT_EQ(ActiveCount(), 1) << c.number;
    }
}

TEST_F(LevelFactoryTest, MissingLevelNameIsLoggedAndLeavesNoLevelActive) {
    Build({"Level1", "Level3"});
    // Two levels exist, so number 2 is within the count and still has no object named Level2.
    // Picking by list position would wrongly return Level3.
    s.game->SetCurrentLevel(2);
    engine::LogCapture log;
    EXPECT_EQ(s.managers.levelFactory->Generate(), nullptr);
    EXPECT_EQ(s.managers.levelFactory->Current(), nullptr);
    EXPECT_EQ(ActiveCount(), 0);
    EXPECT_TRUE(log.Contains("no level object named Level2"));
}

TEST_F(LevelFactoryTest, RemoveDeactivatesCurrent) {
    Build({"Level1", "Level2"});
    s.game->SetCurrentLevel(2);
    game::Level* level = s.managers.levelFactory->Generate();
    s.managers.levelFactory->Remove();
    EXPECT_FALSE(level->Owner().ActiveSelf());
    EXPECT_EQ(ActiveCount(), 0);
}

}  // namespace
