// One full cycle of the game flow, step by step: Title, Home, Play, EndSuccess, back Home, and a
// lost play that keeps the level.
#include <algorithm>

#include "engine/core/Log.h"
#include "tests/game/flow/FlowFixture.h"

namespace {

using game::GameMode;
using game::InputAction;
using testsupport::FlowFixture;

class ModeCycleTest : public FlowFixture {};

TEST_F(ModeCycleTest, TitleHomePlayEndSuccessAndBackHome) {
    engine::LogCapture log;
    Modes().Change(GameMode::Title, 0);
    EXPECT_EQ(log.Count("ProcessIn : Title"), 1);
    EXPECT_TRUE(s.screens.title->IsView());

    // Title moves on by itself 1.5 s later; Home builds the level and the player.
    StepSeconds(1.45);
    EXPECT_EQ(Current(), GameMode::Title);
    StepSeconds(0.1);
    ASSERT_EQ(Current(), GameMode::Home);
    EXPECT_FALSE(s.screens.title->IsView());
    EXPECT_TRUE(s.screens.home->IsView());
    EXPECT_TRUE(s.screens.levelProgress->IsView());
    EXPECT_TRUE(s.levels[0]->Owner().ActiveSelf());
    EXPECT_EQ(s.managers.level->Current(), s.levels[0]);
    EXPECT_TRUE(s.managers.level->IsRunning());
    EXPECT_TRUE(s.managers.playerFactory->HasBody());
    EXPECT_TRUE(s.managers.player->IsShown());
    EXPECT_EQ(s.game->RemainLifeCount(), s.managers.player->Health());
    EXPECT_EQ(s.managers.backKey->stack, std::vector<std::string>{"Home (HomeGameModeState)"});
    EXPECT_NE(s.managers.camera->Framing(), "home");
    StepSeconds(0.45);
    EXPECT_EQ(s.managers.camera->Framing(), "home");

    // Play: score screens, input for Down, Up and Drag, player control, the publisher told.
    Modes().Change(GameMode::Play, 0);
    EXPECT_FALSE(s.screens.home->IsView());
    EXPECT_TRUE(s.screens.score->IsView());
    EXPECT_TRUE(s.managers.backKey->windowStack.empty());
    EXPECT_EQ(s.managers.camera->Framing(), "play");
    EXPECT_EQ(s.managers.input->RegisterList(),
              (std::vector<InputAction>{InputAction::Up, InputAction::Down, InputAction::Drag}));
    EXPECT_EQ(s.managers.updatableObject->TotalCount(), 2);  // input and player control
    EXPECT_TRUE(s.managers.playerControl->IsRunning());
    ASSERT_EQ(sdk.size(), 1u);
    EXPECT_EQ(sdk[0]["name"], "GameStarted");
    EXPECT_EQ(sdk[0]["level"], "1");

    s.game->UpdateScorePoint(12.5f);
    s.managers.event->OnGameModeEndSuccess();
    EXPECT_TRUE(s.screens.success->IsView());
    EXPECT_FALSE(s.screens.score->IsView());
    EXPECT_TRUE(s.game->IsEnd());
    EXPECT_TRUE(s.game->IsClear());
    EXPECT_TRUE(s.game->IsPause());
    EXPECT_EQ(s.managers.camera->Framing(), "goal");
    EXPECT_TRUE(s.managers.input->RegisterList().empty());
    EXPECT_EQ(s.managers.updatableObject->TotalCount(), 0);
    EXPECT_FALSE(s.managers.playerControl->IsRunning());
    EXPECT_EQ(s.user->topLevel(), 2);
    EXPECT_EQ(s.user->topScore(), 12.5);
    ASSERT_EQ(sdk.size(), 2u);
    EXPECT_EQ(sdk[1]["name"], "GameFinished");
    EXPECT_EQ(sdk[1]["success"], true);
    EXPECT_EQ(sdk[1]["score"], 12.5);
    EXPECT_EQ(sdk[1]["level"], "1");

    // Back home: the record is reset at the request and takes the next level.
    s.managers.event->OnGameModeHome();
    EXPECT_EQ(s.game->TotalScore(), 0);
    EXPECT_EQ(s.game->CurrentLevel(), 2);
    StepSeconds(0.6);
    EXPECT_EQ(Current(), GameMode::Home);
    EXPECT_TRUE(s.game->IsHome());
    EXPECT_TRUE(s.screens.home->IsView());
    EXPECT_EQ(modeChanges, (std::vector<std::string>{"None>Title", "Title>Home", "Home>Play",
                                                     "Play>EndSuccess", "EndSuccess>Home"}));
}

TEST_F(ModeCycleTest, ALostPlayKeepsTheLevelAndTellsThePublisher) {
    EnterAndSettle(GameMode::Home);
    Modes().Change(GameMode::Play, 0);
    s.game->UpdateScorePoint(3);
    s.managers.event->OnGameModeEndFail();
    EXPECT_FALSE(s.game->IsClear());
    EXPECT_EQ(s.managers.camera->Framing(), "end");
    EXPECT_EQ(s.user->topLevel(), 1);
    EXPECT_EQ(s.user->topScore(), 3);
    ASSERT_EQ(sdk.size(), 2u);
    EXPECT_EQ(sdk[1]["success"], false);
    EXPECT_EQ(sdk[1]["score"], 3);
    for (const auto& notice : sdk)  // both notices give the level as decimal text
        EXPECT_EQ(notice["level"], "1") << notice["name"];

    s.managers.event->OnGameModeHome();
    StepSeconds(0.6);
    EXPECT_EQ(Current(), GameMode::Home);
    EXPECT_EQ(s.game->CurrentLevel(), 1);
}

}  // namespace
