/*
 * Sets up, starts and stops one play. Initialize clears the game flags and picks the screens,
 * ProcessIn shows those screens and starts the game, input and player control, and ProcessOut
 * hides the screens and stops these three. The screens have to be chosen before ProcessIn, because
 * ShowAll is given no list and relies on what SetScreens left.
 */
#include "game/flow/PlayGameModeState.h"

#include <typeinfo>

#include "engine/runtime/Application.h"
#include "game/app/BaseApplication.h"
#include "game/app/Manager.h"
#include "game/app/Model.h"
#include "game/flow/EventManager.h"
#include "game/flow/Game.h"
#include "game/flow/InputManager.h"
#include "game/level/Player.h"
#include "game/level/PlayerControlManager.h"
#include "game/ui/CameraManager.h"
#include "game/ui/LevelProgressScreen.h"
#include "game/ui/ParticleManager.h"
#include "game/ui/ScoreScreen.h"
#include "game/ui/ScreenManager.h"
#include "game/ui/SoundManager.h"

namespace game {

void PlayGameModeState::Initialize() {
    Game& game = App().Model().Game();
    game.SetIsHome(false);
    game.SetIsPause(false);
    game.SetIsEnd(false);
    game.SetIsDead(false);
    SetScreen();
}

void PlayGameModeState::SetScreen() {
    ScreenManager& screens = App().Manager().Screen();
    screens.SetScreens({typeid(LevelProgressScreen), typeid(ScoreScreen)});
}

void PlayGameModeState::ProcessIn() {
    Manager& managers = App().Manager();
    Game& game = App().Model().Game();
    managers.Screen().ShowAll();
    managers.Sound().ChangeToBgm();
    managers.Camera().ChangeToPlayMode();
    managers.Event().StartProcess();
    game.StartProcess();
    InputManager& input = managers.Input();
    // StopProcess leaves the press flags as they were, so a press cut short by the end of the last
    // play is cleared here before updates resume.
    input.Reset();
    input.RegisterControlls(InputAction::Down | InputAction::Up | InputAction::Drag);
    input.StartProcess();
    managers.Camera().FadeOutFromBlack(nullptr);
    managers.PlayerControl().StartProcess();
    managers.Particle().AddTrail(managers.Player().BodyColor());
    App().Platform().GetPublisher().GameStarted(game.CurrentLevel());
}

void PlayGameModeState::ProcessOut() {
    Manager& managers = App().Manager();
    managers.Screen().HideAll();
    App().Model().Game().StopProcess();
    // Empties the whole list, so the next ProcessIn registers its actions afresh.
    managers.Input().DeregisterControll();
    managers.Input().StopProcess();
    managers.PlayerControl().StopProcess();
    managers.Particle().RemoveEffect();
}

}  // namespace game
