/*
 * Enters Home by building the next play beneath the home screens. Initialize resets the play
 * record, which settles the level number before ProcessIn generates the level and then the player.
 * ProcessOut takes back only the screens and the back-key entry, leaving the level and player in
 * place.
 */
#include "game/flow/HomeGameModeState.h"

#include <typeinfo>

#include "game/app/BaseApplication.h"
#include "game/app/Manager.h"
#include "game/app/Model.h"
#include "game/app/RoutineExtention.h"
#include "game/flow/BackKeyManager.h"
#include "game/flow/Game.h"
#include "game/level/LevelFactory.h"
#include "game/level/LevelManager.h"
#include "game/level/Player.h"
#include "game/level/PlayerControlManager.h"
#include "game/level/PlayerFactory.h"
#include "game/ui/CameraManager.h"
#include "game/ui/HomeScreen.h"
#include "game/ui/LevelProgressScreen.h"
#include "game/ui/ScreenManager.h"
#include "game/ui/SoundManager.h"

namespace game {

void HomeGameModeState::Initialize() {
    Game& game = App().Model().Game();
    game.SetIsHome(true);
    game.SetIsPause(false);
    game.Reset();
    SetScreen();
}

void HomeGameModeState::SetScreen() {
    ScreenManager& screens = App().Manager().Screen();
    screens.SetScreens({typeid(HomeScreen), typeid(LevelProgressScreen)});
}

void HomeGameModeState::ProcessIn() {
    Manager& managers = App().Manager();
    managers.Screen().ShowAll();
    managers.Sound().ChangeTo(SoundCategory::Bgm1);  // the calm loop between plays
    // The camera takes the home framing (and fades in) once the level below has been built.
    StartRoutine(RoutineExtention::Then(engine::WaitForSeconds{0.4f},
                                        [this] { App().Manager().Camera().ChangeToHomeMode(); }));
    // The generated level has to be made current before StartProcess on the next line sets the
    // level manager going.
    managers.Level().SetCurrent(managers.LevelFactory().Generate());
    managers.Level().StartProcess();
    managers.PlayerControl().Initialize();
    managers.PlayerFactory().Generate();
    // Works on the player that the factory generated just above, so it cannot move ahead of that
    // call.
    managers.Player().Initialize();
    managers.Player().Show();
    // Copies the player's health into the life count, clamped to 0..6, and therefore follows the
    // player's own Initialize.
    App().Model().Game().Initialize();
    // Push skips a handler already on the stack, so entering Home twice still leaves one entry for
    // ProcessOut to pop.
    managers.BackKey().Push(this);
}

void HomeGameModeState::ProcessOut() {
    App().Manager().Screen().HideAll();
    App().Manager().BackKey().Pop(this);
}

}  // namespace game
