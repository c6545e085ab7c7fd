/*
 * Drives the mode machine through requests and separates what happens at the request from what
 * waits for the delay. A change leaves the old state, updates the game record and writes the trace
 * at once; set-up and entry of the new state run when the delay is over. The tests read the
 * effects from screens, camera framing, the back key's window stack, and the changes and notices
 * that the fixture collects from the trace. Home comes first where a play follows, because its
 * entry builds the level and the player that Play needs.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/game/flow/FlowFixture.h"

namespace {

using game::GameMode;
using testsupport::FlowFixture;

class GameModeManagerTest : public FlowFixture {
protected:
    // Counts the notices of that name since the fixture's set-up; each comparison adds 1 or 0. An
    // entry that ran twice therefore shows as 2.
    int Notices(const char* name) {
        int n = 0;
        for (const auto& j : sdk)
            n += j["name"] == name;
        return n;
    }
};

TEST_F(GameModeManagerTest, ChangeLeavesAndRecordsAtOnceAndEntersAfterTheDelay) {
    EnterAndSettle(GameMode::Home);
    Modes().Change(GameMode::Play, 0);
    Modes().Change(GameMode::EndSuccess, 0);
    ASSERT_TRUE(s.screens.success->IsView());
    ASSERT_FALSE(s.game->IsHome());

    Modes().Change(GameMode::Home, 0.55f);
    // The exit and the bookkeeping happen at the request.
    EXPECT_FALSE(s.screens.success->IsView());
    // Entering EndSuccess frames the camera as "goal", so "end" here shows that the exit of that
    // state has already run.
    EXPECT_EQ(s.managers.camera->Framing(), "end");
    EXPECT_EQ(Current(), GameMode::Home);
    EXPECT_EQ(s.game->PrevGameMode(), GameMode::EndSuccess);
    EXPECT_EQ(s.game->TargetGameMode(), GameMode::Home);
    EXPECT_EQ(modeChanges.back(), "EndSuccess>Home");

    StepSeconds(0.5);  // set-up and entry still wait
    EXPECT_FALSE(s.game->IsHome());
    EXPECT_FALSE(s.screens.home->IsView());
    EXPECT_TRUE(s.managers.backKey->windowStack.empty());

    // 0.6 s after the request, past the 0.55 s delay.
    StepSeconds(0.1);
    EXPECT_TRUE(s.game->IsHome());
    EXPECT_TRUE(s.screens.home->IsView());
    ASSERT_EQ(s.managers.backKey->windowStack.size(), 1u);
    EXPECT_EQ(s.managers.backKey->windowStack[0], s.states.home);
}

TEST_F(GameModeManagerTest, RequestingTheCurrentModeOnlySetsTheTarget) {
    EnterAndSettle(GameMode::Home);
    Modes().Change(GameMode::Play, 0);
    const auto changes = modeChanges;
    // Moves the target away from Play first; otherwise the check below would hold even if a
    // request for the current mode did nothing at all.
    s.game->SetTargetGameMode(GameMode::Title);

    Modes().Change(GameMode::Play, 0);
    // The delayed form must not queue an entry either. The 0.5 s step outlasts the 0.3 s delay, so
    // a late second entry would show up as another GameStarted.
    Modes().Change(GameMode::Play, 0.3f);
    StepSeconds(0.5);

    EXPECT_EQ(s.game->TargetGameMode(), GameMode::Play);
    EXPECT_EQ(s.game->PrevGameMode(), GameMode::Home);
    EXPECT_EQ(modeChanges, changes);
    EXPECT_TRUE(s.screens.score->IsView());  // not left
    EXPECT_EQ(Notices("GameStarted"), 1);    // not entered again
}

// A delayed entry is not bound to the state it was requested for. The entries are due at 0.5 s and
// at 0.2 + 0.5 = 0.7 s, and EndSuccess is current from 0.2 s on. At 0.6 s the first has entered
// EndSuccess, at 0.8 s the second has entered it again, and Play was never entered.
TEST_F(GameModeManagerTest, TwoChangesWithinOneDelayEnterTheSecondStateTwice) {
    EnterAndSettle(GameMode::Home);
    Modes().Change(GameMode::Play, 0.5f);
    StepSeconds(0.2);
    Modes().Change(GameMode::EndSuccess, 0.5f);
    StepSeconds(0.4);  // the first entry fired on the state current then
    EXPECT_EQ(Notices("GameFinished"), 1);
    StepSeconds(0.2);
    EXPECT_EQ(Notices("GameFinished"), 2);
    EXPECT_EQ(Notices("GameStarted"), 0);
    EXPECT_EQ(s.user->topLevel(), 3);  // the won play was saved by both entries
    // Changes are traced at the request, so each appears once, even though Play's entry never ran
    // and EndSuccess's ran twice.
    EXPECT_EQ(modeChanges, (std::vector<std::string>{"None>Home", "Home>Play", "Play>EndSuccess"}));
}

TEST_F(GameModeManagerTest, PrevGameModeFollowsEachEffectiveChange) {
    // One request with the current and previous mode expected right after it; no frame runs
    // between the steps.
    struct Step {
        GameMode request;
        GameMode current, prev;
    };
    const Step steps[] = {
        {GameMode::Home, GameMode::Home, GameMode::Title},  // the record's initial mode
        {GameMode::Play, GameMode::Play, GameMode::Home},
        {GameMode::Play, GameMode::Play, GameMode::Home},  // no change: unchanged
        {GameMode::EndFail, GameMode::EndFail, GameMode::Play},
        {GameMode::Home, GameMode::Home, GameMode::EndFail},
    };
    for (const Step& step : steps) {
        Modes().Change(step.request, 0);
        EXPECT_EQ(Current(), step.current) << game::GameModeName(step.request);
        EXPECT_EQ(s.game->PrevGameMode(), step.prev) << game::GameModeName(step.request);
    }
    // Five requests leave four entries, since the repeated Play adds none. The first change is
    // traced from "None", although the record gives Title as the previous mode.
    EXPECT_EQ(modeChanges,
              (std::vector<std::string>{"None>Home", "Home>Play", "Play>EndFail", "EndFail>Home"}));
}

TEST_F(GameModeManagerTest, LeavingEndFailBeforeItsScreensShowDropsTheShow) {
    EnterAndSettle(GameMode::Home);
    Modes().Change(GameMode::Play, 0);
    engine::LogCapture log;
    Modes().Change(GameMode::EndFail, 0);
    EXPECT_EQ(log.Count("LevelFailed : 1"), 1);
    // The notice goes out on entry and does not wait for the delayed screens.
    EXPECT_EQ(Notices("GameFinished"), 1);
    StepSeconds(0.3);
    EXPECT_FALSE(s.screens.fail->IsView());

    // The new delay keeps Home's entry out of the picture: 0.6 s after EndFail the show would be
    // due, but only 0.3 s of the 0.55 s have passed. The screens can stay hidden only because
    // leaving EndFail dropped the show.
    Modes().Change(GameMode::Home, 0.55f);
    StepSeconds(0.3);  // past the 0.4 s mark of the dropped show
    EXPECT_FALSE(s.screens.fail->IsView());
    EXPECT_FALSE(s.screens.damage->IsView());
}

TEST_F(GameModeManagerTest, EndFailShowsItsScreensAfterFourTenths) {
    EnterAndSettle(GameMode::Home);
    Modes().Change(GameMode::Play, 0);
    Modes().Change(GameMode::EndFail, 0);
    // Checks at 0.35 s and 0.45 s leave a margin of 0.05 s on either side of the 0.4 s mark.
    StepSeconds(0.35);
    EXPECT_FALSE(s.screens.fail->IsView());
    StepSeconds(0.1);
    EXPECT_TRUE(s.screens.fail->IsView());
    EXPECT_TRUE(s.screens.damage->IsView());
    EXPECT_TRUE(s.screens.levelProgress->IsView());
}

// The lookup reports a missing state with an error line and a null result, so a caller has to
// check for null before using it.
TEST_F(GameModeManagerTest, AModeWithoutAStateIsLoggedAndNotFound) {
    engine::LogCapture log;
    EXPECT_EQ(Modes().GetState(GameMode::Tutorial), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Not exist state !!! : Tutorial"), 1);
    EXPECT_NE(Modes().GetState(GameMode::EndSuccess), nullptr);
}

// A request for a mode without a state is refused before anything changes: the current state is
// neither left nor replaced.
TEST_F(GameModeManagerTest, ChangingToAModeWithoutAStateLeavesTheCurrentStateAsItIs) {
    EnterAndSettle(GameMode::Home);
    const auto changes = modeChanges;
    engine::LogCapture log;

    EXPECT_NO_THROW(Modes().Change(GameMode::Tutorial, 0));
    // A delay makes no difference to the refusal; the 0.5 s step would reveal an entry still
    // queued for 0.3 s.
    EXPECT_NO_THROW(Modes().Change(GameMode::Pause, 0.3f));
    StepSeconds(0.5);

    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Not exist state !!! : Tutorial"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Not exist state !!! : Pause"), 1);
    EXPECT_EQ(Modes().modeState.Get(), s.states.home);
    EXPECT_EQ(Current(), GameMode::Home);
    // Unlike a request for the current mode, a refused request does not even touch the target.
    EXPECT_EQ(s.game->TargetGameMode(), GameMode::Home);
    EXPECT_EQ(modeChanges, changes);
    // Home's exit did not run: its screen is up and it still holds the back key.
    EXPECT_TRUE(s.screens.home->IsView());
    EXPECT_EQ(s.managers.backKey->windowStack, std::vector<game::IBackKey*>{s.states.home});

    // The machine still changes modes.
    Modes().Change(GameMode::Play, 0);
    EXPECT_EQ(Current(), GameMode::Play);
    EXPECT_EQ(modeChanges.back(), "Home>Play");
}

TEST_F(GameModeManagerTest, BaseStateOperationsAreNotImplemented) {
    // A bare base component on an object of its own, called directly: each operation throws
    // instead of silently doing nothing.
    auto* base = Scene().CreateObject("Base")->AddComponent<game::BasicGameModeState>();
    EXPECT_THROW(base->Initialize(), std::logic_error);
    EXPECT_THROW(base->SetScreen(), std::logic_error);
    EXPECT_THROW(base->ProcessIn(), std::logic_error);
    EXPECT_THROW(base->ProcessOut(), std::logic_error);
    EXPECT_THROW(base->Reset(), std::logic_error);
}

// The switch is set in the constructor because googletest calls SetUp only after construction, and
// SetUp builds the scene that reads it.
class GameModeManagerStrayChildTest : public FlowFixture {
protected:
    engine::LogCapture log;  // before SetUp builds the scene
    GameModeManagerStrayChildTest() { extraModeChild = true; }
};

TEST_F(GameModeManagerStrayChildTest, AChildWithoutAStateIsLoggedAndSkipped) {
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Not exist component !! : Stray"), 1);
    // Six children give five entries. The stray one comes first among the children, so Title at
    // index 0 shows that skipping it leaves no gap.
    ASSERT_EQ(Modes().modeStateList.size(), 5u);
    for (const auto& state : Modes().modeStateList)
        EXPECT_EQ(state->context, static_cast<game::IGameModeContext*>(&Modes()));
    EXPECT_EQ(Modes().modeStateList[0]->mode, GameMode::Title);
    EXPECT_EQ(Modes().modeStateList[4]->mode, GameMode::EndSuccess);
}

}  // namespace
