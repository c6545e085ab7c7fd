#include "tests/game/flow/FlowFixture.h"

namespace {

using game::GameMode;
using testsupport::FlowFixture;

// A play in progress: Home has built the level and the player, Play runs, and the play has ended
// in EndSuccess; the home framing's fade-in is long over.
class EventManagerTest : public FlowFixture {
protected:
    void SetUp() override {
        FlowFixture::SetUp();
        EnterAndSettle(GameMode::Home);
        Modes().Change(GameMode::Play, 0);
        Modes().Change(GameMode::EndSuccess, 0);
        StepSeconds(0.6);
    }

    bool LevelActive() { return s.levels[0]->Owner().ActiveSelf(); }
    bool HomeEntered() { return s.game->IsHome(); }
};

TEST_F(EventManagerTest, ReturnHomeRunsFadeExitCleanUpEntryAndLevelRemovalInOrder) {
    s.managers.event->OnGameModeHome();
    // 0 s: the fade starts and the end state is left.
    EXPECT_FALSE(s.screens.success->IsView());
    EXPECT_EQ(Current(), GameMode::Home);
    EXPECT_LT(s.managers.camera->CoverAlpha(), 0.01f);

    StepSeconds(0.45);
    EXPECT_GT(s.managers.camera->CoverAlpha(), 0.5f);
    EXPECT_TRUE(s.managers.playerFactory->HasBody());
    EXPECT_TRUE(s.managers.level->IsRunning());

    StepSeconds(0.07);  // 0.52 s: black; the clean-up ran, Home not yet entered
    EXPECT_EQ(s.managers.camera->CoverAlpha(), 1.0f);
    EXPECT_FALSE(s.managers.playerFactory->HasBody());
    EXPECT_FALSE(s.managers.level->IsRunning());
    EXPECT_TRUE(LevelActive());
    EXPECT_FALSE(HomeEntered());

    StepSeconds(0.06);  // 0.58 s: Home builds the next level and player
    EXPECT_TRUE(HomeEntered());
    EXPECT_TRUE(s.managers.playerFactory->HasBody());
    EXPECT_TRUE(s.managers.level->IsRunning());
    EXPECT_TRUE(LevelActive());

    StepSeconds(0.1);  // 0.68 s
    EXPECT_TRUE(LevelActive());
    StepSeconds(0.05);  // 0.73 s: the level factory's removal step
    EXPECT_FALSE(LevelActive());
}

TEST_F(EventManagerTest, TwoReturnsWithinTheFadeCleanUpOnceAfterTheSecond) {
    s.managers.event->OnGameModeHome();
    StepSeconds(0.3);
    const auto changes = modeChanges;
    s.managers.event->OnGameModeHome();  // Home is already current: no new request takes effect
    EXPECT_EQ(modeChanges, changes);

    StepSeconds(0.25);  // 0.55 s after the first: Home entered, the first fade was replaced
    EXPECT_TRUE(HomeEntered());
    EXPECT_TRUE(s.managers.playerFactory->HasBody());
    StepSeconds(0.2);  // 0.75 s: no clean-up and no level removal from the first call
    EXPECT_TRUE(s.managers.playerFactory->HasBody());
    EXPECT_TRUE(LevelActive());

    StepSeconds(0.08);  // 0.83 s: 0.53 s after the second call
    EXPECT_FALSE(s.managers.playerFactory->HasBody());
    EXPECT_FALSE(s.managers.level->IsRunning());
    StepSeconds(0.2);
    EXPECT_FALSE(LevelActive());
}

TEST_F(EventManagerTest, EndNoticesChangeTheModeAndEndReadyOnlyMarksTheEnd) {
    s.managers.event->OnGameModeHome();
    StepSeconds(0.6);
    Modes().Change(GameMode::Play, 0);
    s.managers.event->OnGameModeEndReady();
    EXPECT_TRUE(s.game->IsEnd());
    EXPECT_EQ(Current(), GameMode::Play);
    s.managers.event->OnGameModeEndFail();
    EXPECT_EQ(Current(), GameMode::EndFail);
    s.managers.event->OnGameModeEndSuccess();
    EXPECT_EQ(Current(), GameMode::EndSuccess);
}

}  // namespace
