/*
 * Prepares the play record and the title screen, shows the screen on entry and leaves for Home by
 * itself. The wait runs in a routine, so ProcessIn does not block, and the mode change it requests
 * later is what leads to ProcessOut hiding the screen.
 */
#include "game/flow/TitlescreenGameModeState.h"

#include <typeinfo>

#include "engine/core/Log.h"
#include "game/app/BaseApplication.h"
#include "game/app/Manager.h"
#include "game/app/Model.h"
#include "game/app/RoutineExtention.h"
#include "game/flow/Game.h"
#include "game/flow/GameModeManager.h"
#include "game/ui/ScreenManager.h"
#include "game/ui/TitleScreen.h"

namespace game {

void TitlescreenGameModeState::Initialize() {
    Game& game = App().Model().Game();
    game.SetIsPause(false);
    game.Reset();
    SetScreen();
}

void TitlescreenGameModeState::SetScreen() {
    ScreenManager& screens = App().Manager().Screen();
    screens.SetScreens({typeid(TitleScreen)});
}

void TitlescreenGameModeState::ProcessIn() {
    engine::Log("ProcessIn : {}", GameModeName(mode));
    App().Manager().Screen().ShowAll();
    StartRoutine(RoutineExtention::Then(engine::WaitForSeconds{1.5f}, [this] {
        App().Manager().GameMode().Change(GameMode::Home, 0);
    }));
}

void TitlescreenGameModeState::ProcessOut() {
    App().Manager().Screen().HideAll();
}

}  // namespace game
