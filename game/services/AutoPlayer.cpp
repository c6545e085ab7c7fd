#include "game/services/AutoPlayer.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Trace.h"
#include "engine/platform/ProcessMemory.h"
#include "engine/runtime/Application.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/app/BaseApplication.h"
#include "game/app/Manager.h"
#include "game/app/Model.h"
#include "game/app/View.h"
#include "game/flow/EventManager.h"
#include "game/flow/Game.h"
#include "game/ui/HomeScreen.h"

namespace game {
namespace {
constexpr float kCentre = 0.5f;       // viewport x and the y the drag starts from
constexpr double kResultPause = 2.0;  // a player reads the result before continuing
// What the result screens' buttons are called in the scene.
constexpr const char* kContinueButton = "ButtonContinue";
constexpr const char* kRetryButton = "ButtonRetry";
// A flick: dip below the held drag, then rise by more than the player's emoji threshold (0.03)
// from one frame to the next.
constexpr float kFlickDip = 0.03f;
constexpr float kFlickRise = 0.06f;
// A body held up (by a closed door, say) is pumped as a person would: deflate and inflate by
// kPumpDrag every kPumpPeriod game seconds once it has not advanced kStuckDistance metres for
// kStuckSeconds.
constexpr float kStuckDistance = 0.15f;
constexpr double kStuckSeconds = 1.0;
constexpr double kPumpPeriod = 0.7;
constexpr float kPumpDrag = 0.08f;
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

// The home screen catches presses once its fade-in has completed.
bool AutoPlayer::HomeTakesPresses() {
    const engine::CanvasGroup* group = App().View().Home().ContainerGroup();
    return group && group->blocksRaycasts && group->Owner().ActiveInHierarchy();
}

void AutoPlayer::TraceMemory() {
    const engine::ProcessMemory memory = engine::ProcessMemory::Read();
    GetEngine().GetTrace().Emit(
        "memory",
        {{"play", _finished}, {"rss_kb", memory.residentKb}, {"hwm_kb", memory.peakResidentKb}});
}

bool AutoPlayer::TapButton(const char* name) {
    engine::SceneObject* button = GetScene().FindDeep(name);
    auto* rect = button ? button->GetComponent<engine::RectTransform>() : nullptr;
    if (!rect || !button->ActiveInHierarchy()) return false;
    const engine::UiRect r = rect->ScreenRect();
    const engine::PointerInput& pointer = App().Platform().Pointer();
    const engine::Vector2 centre = r.Center();
    Press(centre.x / float(pointer.ScreenWidth()), centre.y / float(pointer.ScreenHeight()));
    _tapping = true;
    return true;
}

float AutoPlayer::PlayDrag(float hint) {
    const float z = bodyZ();
    const double now = GetTime().GameTime();
    if (!_inPlay) {
        _inPlay = true;
        _pumping = false;
        _lastZ = z;
        _progressZ = z;
        _progressTime = now;
    }
    if (z > _progressZ + kStuckDistance) {
        _progressZ = z;
        _progressTime = now;
        _pumping = false;
    }
    const double stuckFor = now - _progressTime - kStuckSeconds;
    if (stuckFor >= 0) {
        if (!_pumping) engine::Log("AutoPlayer: body held up at z {:.2f}: pumping", z);
        _pumping = true;
        _lastZ = z;
        return int(stuckFor / kPumpPeriod) % 2 == 0 ? -kPumpDrag : kPumpDrag;
    }
    if (_flickStep == 0 && shotBetween(_lastZ, z)) {
        _flickStep = 2;
        _flickLow = std::clamp(hint - kFlickDip, -0.1f, 0.1f - kFlickRise);
    }
    _lastZ = z;
    if (_flickStep == 2) {
        _flickStep = 1;
        return _flickLow;
    }
    if (_flickStep == 1) {
        _flickStep = 0;
        return _flickLow + kFlickRise;
    }
    return hint;
}

void AutoPlayer::Update() {
    if (_tapping) {
        _tapping = false;
        Release();
        return;
    }
    Game& game = App().Model().Game();
    const GameMode mode = game.CurrentGameMode();
    const double now = GetTime().GameTime();
    if (mode != _lastMode) {
        _lastMode = mode;
        _modeSince = now;
        _returning = false;
        _inPlay = false;
        _flickStep = 0;
        if (_pressed) {
            // A release and a press in one frame would reach the game as a press that ended at
            // once: the new press comes next frame.
            Release();
            return;
        }
    }
    const double inMode = now - _modeSince;

    switch (mode) {
        case GameMode::Home:
            if (_finished >= plays) {
                App().Platform().RequestQuit();
            } else if (_pressed) {
                Release();  // a tap: the press alone starts the play
            } else if (HomeTakesPresses()) {
                Press(kCentre, kCentre);
            }
            break;
        case GameMode::Play: {
            const float hint = std::clamp(hintAt(bodyZ()), -0.1f, 0.1f);
            if (!_pressed)
                Press(kCentre, kCentre);
            else
                MoveTo(kCentre, kCentre + PlayDrag(hint));
            break;
        }
        case GameMode::EndSuccess:
        case GameMode::EndFail:
            if (!_returning && inMode >= kResultPause) {
                _returning = true;
                ++_finished;
                engine::Log("AutoPlayer: play {} ended in {}", _finished, GameModeName(mode));
                TraceMemory();
                const char* button = mode == GameMode::EndSuccess ? kContinueButton : kRetryButton;
                if (!TapButton(button)) {
                    // Without the button the run would never end: go home as it would.
                    engine::LogWarning("AutoPlayer: no '{}' to press", button);
                    if (mode == GameMode::EndSuccess) game.SetCurrentLevel(game.CurrentLevel() + 1);
                    App().Manager().Event().OnGameModeHome();
                }
            }
            break;
        default:
            break;
    }
}

}  // namespace game
