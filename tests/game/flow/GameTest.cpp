/*
 * Checks the record of a play: its counters, its level choice, and what it passes on to the score
 * screen, the user record and the stored preferences. The tests call the record directly and
 * request no mode, so the values come from the setters and not from a running play. Score points
 * count until the play is marked as ended, a saved result updates the user record and local
 * storage, and stage numbers and switches are written to the preferences as they are set.
 */
#include <functional>
#include <string>

#include "tests/game/flow/FlowFixture.h"

namespace {

using game::Game;
using testsupport::FlowFixture;

class GameTest : public FlowFixture {};

TEST_F(GameTest, RemainLifeCountIsClampedToZeroToSix) {
    // 9 is cut to 6 and -2 is raised to 0; the limits themselves and the 3 between them are stored
    // as given.
    const struct { int set, stored; } cases[] = {{9, 6}, {6, 6}, {3, 3}, {0, 0}, {-2, 0}};
    for (const auto& c : cases) {
        s.game->SetRemainLifeCount(c.set);
        EXPECT_EQ(s.game->RemainLifeCount(), c.stored) << c.set;
    }
}

TEST_F(GameTest, ScorePointsAddUpAndReachTheScoreScreenUntilThePlayEnds) {
    s.game->UpdateScorePoint(2.5f);
    s.game->UpdateScorePoint(4);
    EXPECT_EQ(s.game->TotalScore(), 6.5);
    EXPECT_EQ(s.game->ComboCount(), 2);
    EXPECT_EQ(s.screens.score->ReceivedCount(), 2);

    // After this notice further points are dropped whole: the 10 changes neither the total nor the
    // combo, and the screen is not told.
    s.managers.event->OnGameModeEndReady();
    s.game->UpdateScorePoint(10);
    EXPECT_EQ(s.game->TotalScore(), 6.5);
    EXPECT_EQ(s.game->ComboCount(), 2);
    EXPECT_EQ(s.screens.score->ReceivedCount(), 2);
}

TEST_F(GameTest, ResetTakesTheUsersTopLevelAndClearsTheCounters) {
    s.game->UpdateScorePoint(5);
    s.game->SetRemainBulletCount(4);
    // The counters start from values other than 0 so that clearing them shows. Level 9 against the
    // user's 3 tells a level taken from the user record from one that was merely kept.
    s.game->SetCurrentLevel(9);
    s.user->SetTopLevel(3);
    s.game->Reset();
    EXPECT_EQ(s.game->CurrentLevel(), 3);
    EXPECT_EQ(s.game->TotalScore(), 0);
    EXPECT_EQ(s.game->ComboCount(), 0);
    EXPECT_EQ(s.game->RemainBulletCount(), 0);
    EXPECT_EQ(s.game->LevelProgress(), 0);
}

TEST_F(GameTest, SaveResultKeepsTheBestScoreAndAdvancesOnlyOnAClear) {
    s.game->UpdateScorePoint(8);
    s.game->SaveResult(false);
    EXPECT_EQ(s.user->topScore(), 8);
    EXPECT_EQ(s.user->topLevel(), 1);

    s.game->Reset();
    // Counts from 0 after the reset, so the second result is 5. Without the reset it would be 13
    // and a new best.
    s.game->UpdateScorePoint(5);
    s.game->SaveResult(true);
    EXPECT_EQ(s.user->topScore(), 8);  // a lower score is no new best
    EXPECT_EQ(s.user->topLevel(), 2);
    EXPECT_EQ(s.user->clearLevel(), 1);

    // The record was written through: a relaunch reads it back.
    s.user->SetTopLevel(7);
    // SetTopLevel changes only the record in memory. The reload replaces the 7 with the 2 that
    // SaveResult stored.
    s.managers.user->LoadDataFromLocalStorage();
    EXPECT_EQ(s.user->topLevel(), 2);
}

TEST_F(GameTest, FixStageAndJumpStageSetTheLevelOnlyWhileTheirSwitchIsOn) {
    // Both stage settings follow the same rule, so one body checks them through their member
    // functions.
    struct Case {
        const char* key;
        std::function<void(Game&, bool)> setSwitch;
        std::function<void(Game&, int)> setStage;
        std::function<int(const Game&)> stage;
    };
    const Case cases[] = {
        {"fixStage", &Game::SetIsFixStage, &Game::SetFixStage, &Game::FixStage},
        {"jumpStage", &Game::SetIsJumpStage, &Game::SetJumpStage, &Game::JumpStage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Game& game = *s.game;
        // Each case needs a known start, because the case before it leaves the level at 5.
        game.SetCurrentLevel(1);
        c.setSwitch(game, false);
        // With the switch off the number is still remembered and stored; only the current level
        // stays as it was.
        c.setStage(game, 7);
        EXPECT_EQ(game.CurrentLevel(), 1);
        EXPECT_EQ(c.stage(game), 7);
        EXPECT_EQ(Prefs().GetInt(c.key), 7);

        c.setSwitch(game, true);
        c.setStage(game, 5);
        EXPECT_EQ(game.CurrentLevel(), 5);
        EXPECT_EQ(Prefs().GetInt(c.key), 5);
    }
}

TEST_F(GameTest, SwitchSettersStoreOneForOnAndMinusOneForOff) {
    struct Case {
        const char* key;
        std::function<void(Game&, bool)> set;
        std::function<bool(const Game&)> get;
    };
    const Case cases[] = {
        {"isAlwaysTutorialMode", &Game::SetIsAlwaysTutorialMode, &Game::IsAlwaysTutorialMode},
        {"isNeverDieMode", &Game::SetIsNeverDieMode, &Game::IsNeverDieMode},
        {"isFixStage", &Game::SetIsFixStage, &Game::IsFixStage},
        {"isJumpStage", &Game::SetIsJumpStage, &Game::IsJumpStage},
        {"isRandomBgm", &Game::SetIsRandomBgm, &Game::IsRandomBgm},
        {"isRandomLevelSkin", &Game::SetIsRandomLevelSkin, &Game::IsRandomLevelSkin},
        {"isRandomLevel", &Game::SetIsRandomLevel, &Game::IsRandomLevel},
        {"isShowTimer", &Game::SetIsShowTimer, &Game::IsShowTimer},
        {"isAdsSimpleTest", &Game::SetIsAdsSimpleTest, &Game::IsAdsSimpleTest},
        {"isLoadFromRemote", &Game::SetIsLoadFromRemote, &Game::IsLoadFromRemote},
    };
    for (const auto& c : cases) {
        Game& game = *s.game;
        EXPECT_FALSE(c.get(game)) << c.key;
        c.set(game, true);
        EXPECT_TRUE(c.get(game)) << c.key;
        EXPECT_EQ(Prefs().GetInt(c.key), 1) << c.key;
        c.set(game, false);
        // Off is stored as -1, not 0, so code that reads the preference directly must not treat
        // every non-zero value as on.
        EXPECT_EQ(Prefs().GetInt(c.key), -1) << c.key;
    }
}

}  // namespace
