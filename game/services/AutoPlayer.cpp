#include "game/services/AutoPlayer.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "game/app/BaseApplication.h"
#include "game/app/Manager.h"
#include "game/app/Model.h"
#include "game/flow/EventManager.h"
#include "game/flow/Game.h"

namespace game {
namespace {
constexpr float kCentre = 0.5f;           // viewport x and the y the drag starts from
constexpr double kHomeSettle = 1.2;       // the home framing and its fade-in take about 1 s
constexpr double kResultPause = 1.5;      // a player reads the result before continuing
}  // namespace

void AutoPlayer::Press(float x, float y) {
    App().Platform().Inject({0, engine::PointerScriptEvent::Kind::Down, x, y});
    _pressed = true;
}

void AutoPlayer::MoveTo(float x, float y) {
    App().Platform().Inject({0, engine::PointerScriptEvent::Kind::Move, x, y});
}

void AutoPlayer::Release() {
    App().Platform().Inject({0, engine::PointerScriptEvent::Kind::Up, 0, 0});
    _pressed = false;
}

void AutoPlayer::Update() {
    Game& game = App().Model().Game();
    const GameMode mode = game.CurrentGameMode();
    const double now = GetTime().GameTime();
    if (mode != _lastMode) {
        _lastMode = mode;
        _modeSince = now;
        _returning = false;
        if (_pressed) Release();
    }
    const double inMode = now - _modeSince;

    switch (mode) {
        case GameMode::Home:
            if (_finished >= plays) {
                App().Platform().RequestQuit();
            } else if (inMode >= kHomeSettle && !_pressed) {
                Press(kCentre, kCentre);  // released when Play begins
            }
            break;
        case GameMode::Play: {
            const float drag = std::clamp(hintAt(bodyZ()), -0.1f, 0.1f);
            if (!_pressed)
                Press(kCentre, kCentre);
            else
                MoveTo(kCentre, kCentre + drag);
            break;
        }
        case GameMode::EndSuccess:
        case GameMode::EndFail:
            if (!_returning && inMode >= kResultPause) {
                _returning = true;
                ++_finished;
                engine::Log("AutoPlayer: play {} ended in {}", _finished, GameModeName(mode));
                // The success screen's continue button moves on to the next level first.
                if (mode == GameMode::EndSuccess) game.SetCurrentLevel(game.CurrentLevel() + 1);
                App().Manager().Event().OnGameModeHome();
            }
            break;
        default:
            break;
    }
}

}  // namespace game
