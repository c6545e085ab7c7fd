/*
 * Turns pointer state into press actions, step by step on each update, and sends the registered
 * ones to static events. StartProcess puts the manager on the update dispatcher, after which
 * OnUpdate advances the press through its flags and hands each action to Produce. Registration is
 * separate from running: the state machine steps on even when no action is registered, and only
 * the event calls are held back.
 */
#include "game/flow/InputManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/runtime/Application.h"
#include "game/app/BaseApplication.h"
#include "game/app/Manager.h"
#include "game/app/Model.h"
#include "game/app/UpdatableObjectManager.h"
#include "game/flow/Game.h"
#include "game/services/DebugConsoleManager.h"

namespace game {

engine::Event<> InputManager::OnDown;
engine::Event<> InputManager::OnUp;
engine::Event<engine::Vector2> InputManager::OnDrag;

void InputManager::ClearStaticEvents() {
    OnDown.Clear();
    OnDrag.Clear();
    OnUp.Clear();
    engine::Log("Unregistering function");
}

// After a reset in mid-press, a pointer still held produces no hold or drag until a new Down,
// since _activeInput is false. The registered actions are kept.
void InputManager::Reset() {
    _activeInput = false;
    _holdFlag = false;
    _consolePress = false;
}

void InputManager::StartProcess() {
    App().Manager().UpdatableObject().Add(this);
}

void InputManager::StopProcess() {
    App().Manager().UpdatableObject().Remove(this);
}

void InputManager::OnUpdate(float /*deltaTime*/) {
    if (App().Model().Game().IsOpenConsole()) return;

    const engine::PointerInput& pointer = App().Platform().Pointer();
    const float now = static_cast<float>(GetTime().GameTime());
    if (pointer.DownThisFrame()) {
        // A press on the console's trigger corner is the console's: none of its actions, from
        // Down to Up, reach the game.
        _consolePress = IsConsolePress(pointer.ScreenPosition());
        if (!_consolePress) {
            _activeInput = true;
            _pressedTime = now;
            Produce(InputAction::Down);
        }
    }
    // A press released within the frame it began was still held during that frame.
    const bool held = pointer.Held() || pointer.DownThisFrame();
    if (held && _activeInput) {
        const float elapsed = now - _pressedTime;
        // On the press frame elapsed is 0, giving HoldReady. At 60 frames per second the next
        // frame has about 0.017 s, above the 0.001 s threshold, so Hold comes once and Drag on the
        // held frames after it.
        if (elapsed <= _holdThresoldTime) {
            Produce(InputAction::HoldReady);
        } else if (_holdFlag) {
            Produce(InputAction::Drag, pointer.ViewportPosition());
        } else {
            Produce(InputAction::Hold);
            _holdFlag = true;
        }
    }
    if (pointer.UpThisFrame()) {
        if (_consolePress) {
            _consolePress = false;
            return;
        }
        _activeInput = false;
        _holdFlag = false;
        Produce(InputAction::Up);
    }
}

bool InputManager::IsConsolePress(engine::Vector2 screenPixels) const {
    const Manager& managers = App().Manager();
    return managers.HasDebugConsole() && managers.DebugConsole().IsOnTrigger(screenPixels);
}

void InputManager::RegisterControlls(InputAction actions) {
    for (InputAction action :
         {InputAction::Up, InputAction::Down, InputAction::Hold, InputAction::Drag}) {
        // For example, Down | Up | Drag is 38, and 38 & 8 is 0, so Hold is skipped for that mask.
        if ((actions & action) != InputAction::None && !IsRegistered(action))
            _registerList.push_back(action);
    }
}

void InputManager::DeregisterControll() {
    _registerList.clear();
}

bool InputManager::IsRegistered(InputAction action) const {
    return std::find(_registerList.begin(), _registerList.end(), action) != _registerList.end();
}

void InputManager::Produce(InputAction action, engine::Vector2 point) {
    // Recorded before the registration check, so CurrentInputAction also reports actions that call
    // nobody.
    _currentInputAction = action;
    if (!IsRegistered(action)) return;
    switch (action) {
        case InputAction::Down:
            OnDown.Invoke();
            break;
        case InputAction::Up:
            OnUp.Invoke();
            break;
        case InputAction::Drag:
            OnDrag.Invoke(point);
            break;
        default:
            break;  // HoldReady and Hold only mark the steps of a press
    }
}

}  // namespace game
