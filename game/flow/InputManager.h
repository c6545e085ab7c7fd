// InputManager: turns the primary pointer into the actions of a press (Down, HoldReady, Hold,
// Drag, Up) once per frame while registered with the dispatcher, and calls the subscribers of the
// enabled ones. Only the Play mode runs it. The events are static: subscribers add and remove
// themselves on the type, not on the manager object.
#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "game/app/Element.h"
#include "game/app/IProcess.h"
#include "game/app/IUpdatableObject.h"
#include "game/app/Initializable.h"
#include "game/flow/InputAction.h"

namespace game {

class InputManager : public Element,
                     public Initializable,
                     public IProcess,
                     public IUpdatableObject {
public:
    static engine::Event<> OnDown;
    static engine::Event<> OnUp;
    /// The pointer position in viewport units (0..1 across the screen, origin bottom left).
    static engine::Event<engine::Vector2> OnDrag;

    /// Clears the three static events and logs it, so no subscriber survives from an earlier run
    /// in the same process. Called once when the game's scene is built.
    static void ClearStaticEvents();

    void Initialize() override {}
    /// Back to idle without producing Up.
    void Reset() override;
    /// Registers with the dispatcher.
    void StartProcess() override;
    /// Unregisters from the dispatcher.
    void StopProcess() override;
    /// The pointer state machine; does nothing while the developer console is open, and a press
    /// that begins on the console's trigger corner produces nothing from its Down to its Up.
    void OnUpdate(float deltaTime) override;

    /// Enables each of Up, Down, Hold, then Drag that is in `actions` (duplicates ignored).
    void RegisterControlls(InputAction actions);
    /// Disables every action.
    void DeregisterControll();

    // Inspection.
    InputAction CurrentInputAction() const { return _currentInputAction; }
    bool ActiveInput() const { return _activeInput; }
    const std::vector<InputAction>& RegisterList() const { return _registerList; }

private:
    bool IsRegistered(InputAction action) const;
    /// The press at `screenPixels` opens the developer console rather than playing.
    bool IsConsolePress(engine::Vector2 screenPixels) const;
    /// Records `action` and calls its subscribers when it is enabled.
    void Produce(InputAction action, engine::Vector2 point = {});

    std::vector<InputAction> _registerList;               // the enabled actions
    InputAction _currentInputAction = InputAction::None;  // the last produced, enabled or not
    bool _activeInput = false;                            // a press is in progress
    float _pressedTime = 0;                               // game seconds at which the press began
    float _holdThresoldTime = 0.001f;  // seconds a press lasts before it is a hold
    bool _holdFlag = false;            // Hold was produced for this press
    bool _consolePress = false;        // this press began on the console's trigger corner
};

}  // namespace game
