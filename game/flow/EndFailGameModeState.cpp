/*
 * Runs the lost end of a play. Initialize sets the play flags and the screen list, ProcessIn saves
 * and reports the result, and ProcessOut hides the screens and clears the play record. Initialize
 * has to come before ProcessIn, because the delayed show relies on the screens chosen there.
 */
#include "game/flow/EndFailGameModeState.h"

#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/runtime/Application.h"
#include "game/app/BaseApplication.h"
#include "game/app/Manager.h"
#include "game/app/Model.h"
#include "game/app/RoutineExtention.h"
#include "game/flow/Game.h"
#include "game/ui/CameraManager.h"
#include "game/ui/DamageScreen.h"
#include "game/ui/FailScreen.h"
#include "game/ui/LevelProgressScreen.h"
#include "game/ui/ScreenManager.h"
#include "game/ui/SoundManager.h"

namespace game {

void EndFailGameModeState::Initialize() {
    Game& game = App().Model().Game();
    game.SetIsTutorial(false);
    game.SetIsHome(false);
    game.SetIsPause(true);
    game.SetIsEnd(true);
    game.SetIsClear(false);
    SetScreen();
}

void EndFailGameModeState::SetScreen() {
    ScreenManager& screens = App().Manager().Screen();
    screens.SetScreens({typeid(FailScreen), typeid(LevelProgressScreen), typeid(DamageScreen)});
}

void EndFailGameModeState::ProcessIn() {
    Game& game = App().Model().Game();
    // False keeps the level uncleared; the score is still offered as a best unless a run level is
    // set.
    game.SaveResult(false);
    App().Manager().Sound().ChangeTo(SoundCategory::StingFail);
    App().Manager().Camera().ChangeToEndMode();
    StartRoutine(RoutineExtention::Then(engine::WaitForSeconds{0.4f},
                                        [this] { App().Manager().Screen().ShowAll(); }));
    engine::Log("LevelFailed : {}", game.CurrentLevel());
    // The publisher takes the score as a single-precision number.
    App().Platform().GetPublisher().GameFinished(false, static_cast<float>(game.TotalScore()),
                                                 game.CurrentLevel());
}

void EndFailGameModeState::ProcessOut() {
    App().Manager().Screen().HideAll();
    StopAllRoutines();  // drops a pending show
    // Reset zeroes the score and picks the level again, so it must stay behind the save and the
    // report made in ProcessIn.
    App().Model().Game().Reset();
}

}  // namespace game
