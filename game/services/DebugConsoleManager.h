// DebugConsoleManager: the developer console. Its toggles switch the play-state record's debug
// flags (fix or jump to a level, random level skin, load from remote, simple ads test, show the
// interstitial timer) and can hide the game's UI; a one-line status text at the bottom of the
// screen shows the active flags. The flags persist in the preference store and are restored at
// start and on every open and close of the console, the fix and jump level numbers with them.
//
// The "bullet time" button slows the world down to BULLET_TIME_SCALE for a moment (the manager's
// TriggerAutoBulletTime), to try slow motion without a big hit.
//
// The toggles, input fields, drop-down and button are engine UI components on (hidden) objects
// under the console; where a window is drawn, the developer panel (engine::DevPanel) shows a check
// box or field for each and routes changes into them, so the same listeners run. The console opens
// with the backquote key or three taps within 1 s in the top-left corner square of the screen; taps
// in that square are the console's and never reach the game.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/app/Element.h"

namespace engine {
class Button;
class DevPanel;
class Dropdown;
class Image;
class InputField;
class SceneObject;
class Text;
class Toggle;
}  // namespace engine

namespace game {

class Game;

/// Payload of "debugEditorRepaint": which value changed (all false when only a switch did).
struct DebugUpdateData {
    bool fixLevel = false;
    bool jumpLevel = false;
    bool bgm = false;
};

class DebugConsoleManager : public Element {
public:
    /// The trigger gesture: this many taps within TRIGGER_SECONDS of real time, in the square at
    /// the top-left corner whose side is TRIGGER_CORNER times the screen width.
    static constexpr int TRIGGER_TAPS = 3;
    static constexpr float TRIGGER_SECONDS = 1.0f;
    static constexpr float TRIGGER_CORNER = 0.15f;
    /// The "bullet time" button: down to this scale over BULLET_TIME_FORWARD real seconds, then
    /// back to 1 over BULLET_TIME_BACK.
    static constexpr float BULLET_TIME_SCALE = 0.2f;
    static constexpr float BULLET_TIME_FORWARD = 0.5f;
    static constexpr float BULLET_TIME_BACK = 1.0f;

    /// The scene's references (the editor's fields); every one must be set before creation ends.
    struct Wiring {
        engine::SceneObject* trigger = nullptr;
        engine::SceneObject* container = nullptr;  // carries the dimming background Image
        engine::SceneObject* console = nullptr;
        engine::SceneObject* bottomInfo = nullptr;
        engine::SceneObject* guiGroup = nullptr;  // may be null: no UI to hide
        engine::Toggle* toggleBottomInfo = nullptr;
        engine::Toggle* toggleHideGUI = nullptr;
        engine::Toggle* toggleFixLevel = nullptr;
        engine::Toggle* toggleJumpLevel = nullptr;
        engine::Toggle* toggleRandomLevelSkin = nullptr;
        engine::Toggle* toggleLoadFromRemote = nullptr;
        engine::Toggle* toggleAdsSimpleTest = nullptr;
        engine::Toggle* toggleShowTimer = nullptr;
        engine::InputField* inputFieldFixLevel = nullptr;
        engine::InputField* inputFieldJumpLevel = nullptr;
        engine::Dropdown* dropdownBgm = nullptr;     // may be null
        engine::Button* buttonBulletTime = nullptr;  // may be null
        engine::Text* textInfo = nullptr;
    };
    void Wire(const Wiring& wiring);

    /// Opens (true) or closes the console; both re-apply the stored flags.
    void SetToggleConsole(bool toggle);
    /// Shows or hides the status line (anchored at (0, 85)) and stores "isViewBottomInfo" 1 or 0.
    void SetToggleBottomInfo(bool toggle);
    /// Rebuilds the status line from the play-state record's flags.
    void PrintInfo();
    /// Game.FixStage from the typed number (1 for an empty text), only while IsFixStage is on; a
    /// text that is not a whole number is ignored with a warning.
    void SetInputTextFixStage(std::string_view text);
    /// Game.JumpStage likewise, only while IsJumpStage is on.
    void SetInputTextJumpToStage(std::string_view text);
    /// The music of option `index`: SoundCategory index + 101.
    void SetDropdownBgm(int index);
    /// The "bullet time" button: a short slow motion of the whole world.
    void OnBulletTimeClicked();
    /// True when a press at `screenPixels` (bottom-left origin) falls on the active trigger's
    /// corner square. Such presses are the console's: the trigger's hit target keeps them from
    /// the screens, and the input manager ignores them.
    bool IsOnTrigger(engine::Vector2 screenPixels) const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    /// The eight toggles in a fixed order (bottom info, hide GUI, fix, jump, skin, remote, ads,
    /// timer), for adding and removing their listeners.
    engine::Ref<engine::Toggle>* Toggles(int index);
    void AddListeners();
    void RemoveListeners();
    void OnFixLevelToggled(bool on);
    void OnJumpLevelToggled(bool on);
    void Refresh(DebugUpdateData data);
    void RestoreBottomInfo();
    void RestoreFlags();
    /// Game's level number under `key` through `set`, shown in `field` without notifying.
    void RestoreLevel(const char* key, void (Game::*set)(int),
                      engine::Ref<engine::InputField>& field);
    void FitTrigger();
    bool TriggerGesture();
    void DrawPanel(engine::DevPanel& panel);

    engine::Ref<engine::SceneObject> _trigger;
    engine::Ref<engine::SceneObject> _container;
    engine::Ref<engine::Image> _imageBg;
    engine::Ref<engine::SceneObject> _console;
    engine::Ref<engine::SceneObject> _bottomInfo;
    engine::Ref<engine::SceneObject> _guiGroup;
    engine::Ref<engine::Toggle> _toggleBottomInfo;
    engine::Ref<engine::Toggle> _toggleHideGUI;
    engine::Ref<engine::Toggle> _toggleFixLevel;
    engine::Ref<engine::Toggle> _toggleJumpLevel;
    engine::Ref<engine::Toggle> _toggleRandomLevelSkin;
    engine::Ref<engine::Toggle> _toggleLoadFromRemote;
    engine::Ref<engine::Toggle> _toggleAdsSimpleTest;
    engine::Ref<engine::Toggle> _toggleShowTimer;
    engine::Ref<engine::InputField> _inputFieldFixLevel;
    engine::Ref<engine::InputField> _inputFieldJumpLevel;
    engine::Ref<engine::Dropdown> _dropdownBgm;
    engine::Ref<engine::Button> _buttonBulletTime;
    engine::Ref<engine::Text> _textInfo;

    // Listener ids, in the order of Toggles(), then the fix and jump fields, then the drop-down.
    engine::EventId _toggleListeners[8] = {};
    engine::EventId _inputListeners[2] = {};
    engine::EventId _dropdownListener = 0;
    engine::EventId _bulletTimeListener = 0;
    std::string _info;                    // the status text, rebuilt in place
    double _tapTimes[TRIGGER_TAPS] = {};  // real seconds of the latest corner taps, oldest first
    int _tapCount = 0;
    std::string _panelFixText, _panelJumpText;  // the panel's copies of the fields, reused
    bool _panelAttached = false;
};

}  // namespace game
