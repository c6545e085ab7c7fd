/*
 * Polls the pointer on each update and requests Play on the frame a press begins, provided the
 * registries exist and Home is the current mode.
 */
#include "game/flow/HomeTapToPlay.h"

#include "engine/platform/Application.h"
#include "game/app/BaseApplication.h"
#include "game/app/Manager.h"
#include "game/app/Model.h"
#include "game/flow/Game.h"
#include "game/flow/GameModeManager.h"

namespace game {

void HomeTapToPlay::Update() {
    BaseApplication& app = App();
    if (!app.HasRegistries()) return;
    if (app.Model().Game().CurrentGameMode() != GameMode::Home) return;
    if (!app.Platform().Pointer().DownThisFrame()) return;
    app.Manager().GameMode().Change(GameMode::Play, 0);
}

}  // namespace game
