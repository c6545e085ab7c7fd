/*
 * Passes play events on to the score screen, the mode machine and the play record. The return home
 * is the one flow with several steps: a fade, a delayed mode change, and a clean-up started by the
 * fade's completion.
 */
#include "game/flow/EventManager.h"

#include "engine/core/Object.h"
#include "game/app/BaseApplication.h"
#include "game/app/Manager.h"
#include "game/app/Model.h"
#include "game/app/RoutineExtention.h"
#include "game/app/View.h"
#include "game/flow/Game.h"
#include "game/flow/GameModeManager.h"
#include "game/level/LevelFactory.h"
#include "game/level/LevelManager.h"
#include "game/level/PlayerFactory.h"
#include "game/props/BulletCellFactory.h"
#include "game/ui/CameraManager.h"
#include "game/ui/ScoreScreen.h"

namespace game {

void EventManager::OnUpdateViewScorePoint(float point) {
    App().View().Score().OnUpdateScorePoint(point);
}

void EventManager::OnGameModeHome() {
    // The fade's completion may come after this hub is gone; the reference reads null then.
    engine::Ref<EventManager> self(this);
    App().Manager().Camera().FadeInToBlack([self] {
        if (EventManager* hub = self.Get()) hub->OnFadedToBlack();
    });
    // The old state's ProcessOut runs inside this call; only Home's Initialize and ProcessIn wait
    // for the delay.
    App().Manager().GameMode().Change(GameMode::Home, 0.55f);
}

void EventManager::OnFadedToBlack() {
    Manager& managers = App().Manager();
    managers.BulletCellFactory().RemoveAll();
    managers.Level().StopProcess();
    StartRoutine(RoutineExtention::Then(engine::WaitForSeconds{0.2f},
                                        [this] { App().Manager().LevelFactory().Remove(); }));
    // Not delayed like the level's removal, since Home's entry generates a new player.
    managers.PlayerFactory().Remove();
}

void EventManager::OnGameModeEndReady() {
    // Sets only the flag; the mode itself changes when one of the two end calls below arrives.
    App().Model().Game().SetIsEnd(true);
}

void EventManager::OnGameModeEndSuccess() {
    App().Manager().GameMode().Change(GameMode::EndSuccess, 0);
}

void EventManager::OnGameModeEndFail() {
    App().Manager().GameMode().Change(GameMode::EndFail, 0);
}

}  // namespace game
