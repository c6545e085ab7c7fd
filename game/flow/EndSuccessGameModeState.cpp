/*
 * Runs the won end of a play. Initialize prepares flags and screens, ProcessIn saves, shows and
 * reports the win, and ProcessOut clears up for the next play. The screens appear at once here,
 * with no timed routine.
 */
#include "game/flow/EndSuccessGameModeState.h"

#include <typeinfo>

#include "engine/runtime/Application.h"
#include "game/app/BaseApplication.h"
#include "game/app/Manager.h"
#include "game/app/Model.h"
#include "game/flow/Game.h"
#include "game/ui/CameraManager.h"
#include "game/ui/LevelProgressScreen.h"
#include "game/ui/ScreenManager.h"
#include "game/ui/SoundManager.h"
#include "game/ui/SuccessScreen.h"

namespace game {

void EndSuccessGameModeState::Initialize() {
    Game& game = App().Model().Game();
    game.SetIsTutorial(false);
    game.SetIsHome(false);
    game.SetIsPause(true);
    game.SetIsEnd(true);
    game.SetIsClear(true);
    SetScreen();
}

void EndSuccessGameModeState::SetScreen() {
    ScreenManager& screens = App().Manager().Screen();
    screens.SetScreens({typeid(SuccessScreen), typeid(LevelProgressScreen)});
}

void EndSuccessGameModeState::ProcessIn() {
    Game& game = App().Model().Game();
    // This advances the stored progress or the run level but does not assign CurrentLevel, so the
    // report below still names the level just won.
    game.SaveResult(true);
    App().Manager().Sound().ChangeTo(SoundCategory::StingSuccess);
    App().Manager().Screen().ShowAll();
    App().Manager().Camera().ChangeToGoalMode();
    // The publisher takes the score as a single-precision number.
    App().Platform().GetPublisher().GameFinished(true, static_cast<float>(game.TotalScore()),
                                                 game.CurrentLevel());
}

void EndSuccessGameModeState::ProcessOut() {
    App().Manager().Screen().HideAll();
    StopAllRoutines();
    // Picks the next level: after a win on run level 7 the run level is 8, and Reset makes that
    // current.
    App().Model().Game().Reset();
    App().Manager().Camera().ChangeToEndMode();
}

}  // namespace game
