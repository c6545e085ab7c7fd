/*
 * Connects a set of toggles, fields and buttons to the play-state record's debug flags and writes
 * those flags out as one status text. Wire stores the references, Awake attaches the listeners and
 * the optional panel, Start closes the console and restores stored values, and Update watches for
 * the key or the corner taps. A user's change runs a listener, which writes the record and, for
 * most controls, calls Refresh to rebuild the text and broadcast a repaint. Restoring goes the
 * other way, from the preference store to the record and the controls, with notification off so
 * that no listener runs. Wire has to come before Awake, and OnDestroy undoes what Awake attached.
 */
#include "game/services/DebugConsoleManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Messenger.h"
#include "engine/core/SceneObject.h"
#include "engine/debug/DevPanel.h"
#include "engine/runtime/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/app/BaseApplication.h"
#include "game/app/Manager.h"
#include "game/app/Model.h"
#include "game/flow/Game.h"
#include "game/flow/GameEvent.h"
#include "game/timescale/TimeScaleManager.h"
#include "game/ui/NumberFormat.h"
#include "game/ui/SoundCategory.h"

namespace game {
namespace {

// Rich-text wrapper that PrintInfo puts around alternate parts, so that neighbours in the one-line
// status stay distinguishable.
constexpr const char* SHADE = "<color=#6E6E6EFF>{0}</color>";
constexpr const char* KEY_VIEW_BOTTOM_INFO = "isViewBottomInfo";
constexpr const char* KEY_FIX_STAGE = "fixStage";
constexpr const char* KEY_JUMP_STAGE = "jumpStage";

// A whole number with optional surrounding spaces and sign, as typed into a level field.
bool ParseLevel(std::string_view text, int& out) {
    // The cast matters: isspace is undefined for a negative char, which a non-ASCII byte can be.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    // from_chars accepts a leading minus but no plus, so the plus has to be removed first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    // from_chars skips no spaces either, hence the trimming above. A number too large for int
    // comes back as an error, not as a wrapped value.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The end check rejects trailing characters: "12a" parses as 12 but stops before the 'a', so
    // it counts as no number.
    return error == std::errc() && end == text.data() + text.size();
}

// The level a field's text asks for: 1 when empty; nothing (with a warning naming the field and
// the text) when it is not a number.
std::optional<int> TypedLevel(std::string_view text, const char* field) {
    // An empty text keeps this 1 without a warning, because a field is empty for a moment while it
    // is being retyped. A text of spaces only is not empty: it fails in ParseLevel and is warned
    // about.
    int level = 1;
    if (text.empty() || ParseLevel(text, level)) return level;
    engine::LogWarning("Debug console: {} level '{}' is not a number; ignored", field, text);
    return std::nullopt;
}

}  // namespace

// Only stores the references. Awake looks up the background image and attaches the listeners from
// them, so wiring again later would not move either.
void DebugConsoleManager::Wire(const Wiring& w) {
    _trigger = w.trigger;
    _container = w.container;
    _console = w.console;
    _bottomInfo = w.bottomInfo;
    _guiGroup = w.guiGroup;
    _toggleBottomInfo = w.toggleBottomInfo;
    _toggleHideGUI = w.toggleHideGUI;
    _toggleFixLevel = w.toggleFixLevel;
    _toggleJumpLevel = w.toggleJumpLevel;
    _toggleRandomLevelSkin = w.toggleRandomLevelSkin;
    _toggleLoadFromRemote = w.toggleLoadFromRemote;
    _toggleAdsSimpleTest = w.toggleAdsSimpleTest;
    _toggleShowTimer = w.toggleShowTimer;
    _inputFieldFixLevel = w.inputFieldFixLevel;
    _inputFieldJumpLevel = w.inputFieldJumpLevel;
    _dropdownBgm = w.dropdownBgm;
    _buttonBulletTime = w.buttonBulletTime;
    _textInfo = w.textInfo;
}

// Returns the address of the reference, not the toggle, so callers can test it with Get(). The
// index must be 0 to 7 and is not checked; the numbers in AddListeners and the slots of
// _toggleListeners depend on this order.
engine::Ref<engine::Toggle>* DebugConsoleManager::Toggles(int index) {
    engine::Ref<engine::Toggle>* all[8] = {
        &_toggleBottomInfo,      &_toggleHideGUI,        &_toggleFixLevel,      &_toggleJumpLevel,
        &_toggleRandomLevelSkin, &_toggleLoadFromRemote, &_toggleAdsSimpleTest, &_toggleShowTimer};
    return all[index];
}

// --- creation and start ---------------------------------------------------------------------

void DebugConsoleManager::Awake() {
    // The trigger must be active, since both IsOnTrigger and TriggerGesture refuse an inactive
    // one.
    if (_trigger) _trigger->SetActive(true);
    _imageBg = _container ? _container->GetComponent<engine::Image>() : nullptr;
    AddListeners();

    // Where frames are drawn, the developer panel shows the console's controls.
    engine::DevPanel& panel = GetEngine().Module<engine::DevPanel>();
    engine::Application& app = App().Platform();
    // The draw callback captures this object, so _panelAttached records that OnDestroy has to take
    // it out again.
    if (panel.Attach({&app.GetPlatform(), app.GetRenderer(), &app.Keyboard()})) {
        panel.SetDraw([this](engine::DevPanel& p) { DrawPanel(p); });
        _panelAttached = true;
    }
}

// Closing restores the flags but not the status line, so the line is restored separately here.
void DebugConsoleManager::Start() {
    FitTrigger();
    SetToggleConsole(false);
    RestoreBottomInfo();
    RestoreFlags();
}

void DebugConsoleManager::OnDestroy() {
    RemoveListeners();
    // Without this the panel would keep calling DrawPanel on a destroyed object.
    if (_panelAttached) GetEngine().Module<engine::DevPanel>().SetDraw(nullptr);
    _panelAttached = false;
}

void DebugConsoleManager::AddListeners() {
    using engine::Toggle;
    // Stores each listener id under the toggle's own index, where RemoveListeners looks for it. A
    // toggle that is not set is skipped and its id stays 0.
    auto add = [this](int index, auto handler) {
        if (Toggle* t = Toggles(index)->Get())
            _toggleListeners[index] = t->onValueChanged.Add(handler);
    };
    add(0, [this](bool on) { SetToggleBottomInfo(on); });
    // Inverted: switching the toggle on turns the UI off. This switch touches neither the record
    // nor the preference store, and RestoreFlags has no entry for it.
    add(1, [this](bool on) {
        if (_guiGroup) _guiGroup->SetActive(!on);
    });
    add(2, [this](bool on) { OnFixLevelToggled(on); });
    add(3, [this](bool on) { OnJumpLevelToggled(on); });
    add(4, [this](bool on) {
        App().Model().Game().SetIsRandomLevelSkin(on);
        Refresh({});
    });
    add(5, [this](bool on) {
        App().Model().Game().SetIsLoadFromRemote(on);
        Refresh({});
    });
    // The ads switch only sets its flag; the status line shows it at the next refresh.
    add(6, [this](bool on) { App().Model().Game().SetIsAdsSimpleTest(on); });
    add(7, [this](bool on) {
        App().Model().Game().SetIsShowTimer(on);
        Refresh({});
    });
    // The record is written before Refresh, so the status text and the broadcast's receivers see
    // the new number. The payload marks which of the three values changed.
    if (_inputFieldFixLevel)
        _inputListeners[0] = _inputFieldFixLevel->onValueChanged.Add([this](const std::string& s) {
            SetInputTextFixStage(s);
            Refresh({true, false, false});
        });
    if (_inputFieldJumpLevel)
        _inputListeners[1] = _inputFieldJumpLevel->onValueChanged.Add([this](const std::string& s) {
            SetInputTextJumpToStage(s);
            Refresh({false, true, false});
        });
    if (_dropdownBgm)
        _dropdownListener = _dropdownBgm->onValueChanged.Add([this](int index) {
            SetDropdownBgm(index);
            Refresh({false, false, true});
        });
    if (_buttonBulletTime)
        _bulletTimeListener = _buttonBulletTime->onClick.Add([this] { OnBulletTimeClicked(); });
}

// Mirrors AddListeners, with the same null tests, so a control that is gone by now is passed over.
void DebugConsoleManager::RemoveListeners() {
    for (int i = 0; i < 8; ++i)
        if (engine::Toggle* t = Toggles(i)->Get()) t->onValueChanged.Remove(_toggleListeners[i]);
    if (_inputFieldFixLevel) _inputFieldFixLevel->onValueChanged.Remove(_inputListeners[0]);
    if (_inputFieldJumpLevel) _inputFieldJumpLevel->onValueChanged.Remove(_inputListeners[1]);
    if (_dropdownBgm) _dropdownBgm->onValueChanged.Remove(_dropdownListener);
    if (_buttonBulletTime) _buttonBulletTime->onClick.Remove(_bulletTimeListener);
}

void DebugConsoleManager::OnBulletTimeClicked() {
    App().Manager().TimeScale().TriggerAutoBulletTime(BULLET_TIME_SCALE, BULLET_TIME_FORWARD,
                                                      BULLET_TIME_BACK);
}

// --- listeners ------------------------------------------------------------------------------

// Fix and jump exclude each other: switching one on switches the other off (through its own
// listener). Each level field is editable exactly while its switch is on.
void DebugConsoleManager::OnFixLevelToggled(bool on) {
    // The record is set before the other toggle is switched off, because that toggle's listener
    // runs inside this call and refreshes the status text, which should already show this switch.
    App().Model().Game().SetIsFixStage(on);
    // The nested listener receives false and so never switches this toggle back; the exchange ends
    // after one step.
    if (on && _toggleJumpLevel) _toggleJumpLevel->SetIsOn(false);
    if (_inputFieldFixLevel) _inputFieldFixLevel->interactable = on;
    Refresh({});
}

void DebugConsoleManager::OnJumpLevelToggled(bool on) {
    App().Model().Game().SetIsJumpStage(on);
    if (on && _toggleFixLevel) _toggleFixLevel->SetIsOn(false);
    if (_inputFieldJumpLevel) _inputFieldJumpLevel->interactable = on;
    Refresh({});
}

void DebugConsoleManager::Refresh(DebugUpdateData data) {
    // The text is rebuilt first, so it is up to date when the receivers run. Having no receiver is
    // allowed.
    PrintInfo();
    GetEngine().GetMessenger().Broadcast(GameEvent::DEBUG_EDITOR_REPAINT, data,
                                         engine::MessengerMode::DontRequireListener);
}

// --- operations -----------------------------------------------------------------------------

void DebugConsoleManager::SetToggleConsole(bool toggle) {
    // This flag is what the backquote key inverts and what DrawPanel tests before drawing.
    App().Model().Game().SetIsOpenConsole(toggle);
    if (_console) _console->SetActive(toggle);
    // Only the image is disabled, not the container object that carries it.
    if (_imageBg) _imageBg->SetEnabled(toggle);
    if (toggle) RestoreBottomInfo();
    // Runs on closing as well, so after either step the record and the controls hold the stored
    // values.
    RestoreFlags();
}

void DebugConsoleManager::SetToggleBottomInfo(bool toggle) {
    if (_bottomInfo) {
        _bottomInfo->SetActive(toggle);
        if (auto* rect = _bottomInfo->GetComponent<engine::RectTransform>())
            rect->anchoredPosition = {0, 85};
    }
    // Stored even when there is no status line object, and also when RestoreBottomInfo has just
    // read the same value.
    App().Platform().Prefs().SetInt(KEY_VIEW_BOTTOM_INFO, toggle ? 1 : 0);
}

void DebugConsoleManager::PrintInfo() {
    const Game& game = App().Model().Game();
    std::string& s = _info;
    s.clear();
    bool shade = false;  // alternates after each part from the third on
    // Adds one piece, grey or plain, and flips the shade for the next. With no timer, a fixed
    // level 5, random skin and remote on, " FixStage(5)" is plain, " RandomSkin" grey and "
    // Remote" plain.
    auto part = [&](std::string_view text) {
        if (shade)
            s += fmt::format(SHADE, text);
        else
            s += text;
        shade = !shade;
    };
    // The reading is a snapshot taken at this call. The timer itself is plain, and setting the
    // shade makes a part() directly after it grey.
    if (game.IsShowTimer()) {
        s += fmt::format(" Timer({0})", NumberFormat::N1(game.InterstitialTimer()));
        shade = true;
    }
    if (game.IsAlwaysTutorialMode()) {
        s += "Tutorial";
        // Flips instead of setting: after a timer the next part is plain, without one it is grey.
        shade = !shade;
    }
    if (game.IsNeverDieMode()) part(" NeverDieMode");
    if (game.IsFixStage()) part(fmt::format(" FixStage({0})", game.FixStage()));
    if (game.IsJumpStage()) part(fmt::format(" JumpStage({0})", game.JumpStage()));
    // The music is named only when a fixed one is chosen. The upper-casing works on a copy and
    // takes unsigned char because toupper is undefined for negative values.
    if (!game.IsRandomBgm()) {
        std::string name = SoundCategoryName(game.CurrentBgm());
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return char(std::toupper(c)); });
        part(" " + name);
    }
    if (game.IsRandomLevelSkin()) part(" RandomSkin");
    if (game.IsLoadFromRemote()) part(" Remote");
    if (game.IsAdsSimpleTest()) {
        engine::Log("Enter !!!!");
        // The last part, so the shade need not flip again. Both branches have to be std::string
        // for the conditional to have one type.
        s += shade ? fmt::format(SHADE, " Simple Ads") : std::string(" Simple Ads");
    }
    if (_textInfo) _textInfo->SetText(s);
}

void DebugConsoleManager::SetInputTextFixStage(std::string_view text) {
    Game& game = App().Model().Game();
    if (!game.IsFixStage()) return;
    // A text that is no number leaves the previous level in place: typing "1" and then "1x" keeps
    // 1. Zero and negative numbers are whole numbers too and go on to the setter.
    if (const std::optional<int> level = TypedLevel(text, "fix")) game.SetFixStage(*level);
}

void DebugConsoleManager::SetInputTextJumpToStage(std::string_view text) {
    Game& game = App().Model().Game();
    if (!game.IsJumpStage()) return;
    if (const std::optional<int> level = TypedLevel(text, "jump")) game.SetJumpStage(*level);
}

void DebugConsoleManager::SetDropdownBgm(int index) {
    // Option 0 gives category 101 and option 2 gives 103, so the drop-down's options must follow
    // the enum's values from 101 upwards without a gap. The cast checks nothing.
    App().Model().Game().SetCurrentBgm(static_cast<SoundCategory>(index + 101));
}

// --- restoring ------------------------------------------------------------------------------

void DebugConsoleManager::RestoreBottomInfo() {
    const bool on = App().Platform().Prefs().GetInt(KEY_VIEW_BOTTOM_INFO) == 1;
    SetToggleBottomInfo(on);
    // Silent, since the line above has already applied the value; notifying would apply and store
    // it again.
    if (_toggleBottomInfo) _toggleBottomInfo->SetIsOn(on, false);
    PrintInfo();
}

// Each stored switch goes through the record's setter (which stores it again) and shows on its
// toggle without running the toggle's listeners. A key never written reads 0: off.
void DebugConsoleManager::RestoreFlags() {
    Game& game = App().Model().Game();
    const engine::PreferenceStore& prefs = App().Platform().Prefs();
    // One row per stored switch: its key, the record's setter, its toggle and, where the switch
    // has a level number, the field it unlocks (null otherwise).
    struct Flag {
        const char* key;
        void (Game::*set)(bool);
        engine::Ref<engine::Toggle>* toggle;
        engine::Ref<engine::InputField>* field;
    };
    const Flag flags[] = {
        {"isFixStage", &Game::SetIsFixStage, &_toggleFixLevel, &_inputFieldFixLevel},
        {"isJumpStage", &Game::SetIsJumpStage, &_toggleJumpLevel, &_inputFieldJumpLevel},
        {"isRandomLevelSkin", &Game::SetIsRandomLevelSkin, &_toggleRandomLevelSkin, nullptr},
        {"isLoadFromRemote", &Game::SetIsLoadFromRemote, &_toggleLoadFromRemote, nullptr},
        {"isAdsSimpleTest", &Game::SetIsAdsSimpleTest, &_toggleAdsSimpleTest, nullptr},
        {"isShowTimer", &Game::SetIsShowTimer, &_toggleShowTimer, nullptr},
    };
    for (const Flag& f : flags) {
        const bool on = prefs.GetInt(f.key) == 1;
        (game.*f.set)(on);
        // Because this is silent, the handlers that make fix and jump exclude each other do not
        // run; the stored pair is taken as it is.
        if (engine::Toggle* t = f.toggle->Get()) t->SetIsOn(on, false);
        // The skipped toggle listener would have set this, so the field's editability has to
        // follow the switch here.
        if (f.field)
            if (engine::InputField* field = f.field->Get()) field->interactable = on;
    }
    // The level numbers come back with their switches (after both, so each number applies to
    // the level to play exactly while its switch is on), and show in their fields.
    RestoreLevel(KEY_JUMP_STAGE, &Game::SetJumpStage, _inputFieldJumpLevel);
    RestoreLevel(KEY_FIX_STAGE, &Game::SetFixStage, _inputFieldFixLevel);
    // Only the text is rebuilt; restoring broadcasts no repaint event.
    PrintInfo();
}

// A number never stored reads as the record's default, level 1.
void DebugConsoleManager::RestoreLevel(const char* key, void (Game::*set)(int),
                                       engine::Ref<engine::InputField>& field) {
    const int level = App().Platform().Prefs().GetInt(key, 1);
    (App().Model().Game().*set)(level);
    // Silent, so that showing the number does not send it back through the field's listener and
    // cause a refresh.
    if (engine::InputField* f = field.Get()) f->SetText(std::to_string(level), false);
}

// --- trigger and panel ----------------------------------------------------------------------

void DebugConsoleManager::Update() {
    engine::Application& platform = App().Platform();
    FitTrigger();
    // The key opens and closes, while the taps only open. In a frame where the key goes down the
    // gesture is not evaluated.
    if (platform.Keyboard().PressedThisFrame(engine::Key::Backquote))
        SetToggleConsole(!App().Model().Game().IsOpenConsole());
    else if (TriggerGesture())
        SetToggleConsole(true);
}

bool DebugConsoleManager::IsOnTrigger(engine::Vector2 screenPixels) const {
    if (!_trigger || !_trigger->ActiveInHierarchy()) return false;
    const engine::PointerInput& pointer = App().Platform().Pointer();
    // Both sides come from the width, which keeps the area square. On a 1080 by 1920 screen the
    // side is 162 pixels, so a press counts from x 162 leftwards and from y 1758 upwards.
    const float side = TRIGGER_CORNER * float(pointer.ScreenWidth());
    return screenPixels.x <= side && screenPixels.y >= float(pointer.ScreenHeight()) - side;
}

// The trigger's rectangle covers the gesture's square, so that its hit target keeps the taps
// there from the screens below (the canvas scale follows the screen, so this is kept up each
// frame).
void DebugConsoleManager::FitTrigger() {
    engine::RectTransform* rect =
        _trigger ? _trigger->GetComponent<engine::RectTransform>() : nullptr;
    const engine::Canvas* canvas = rect ? rect->GetCanvas() : nullptr;
    // Written as a negated comparison so that a NaN scale is refused along with zero and negative
    // ones, before the division below.
    if (!canvas || !(canvas->ScaleFactor() > 0)) return;
    // Converts screen pixels to canvas units: 162 pixels at a scale factor of 1.5 are 108 units.
    const float side =
        TRIGGER_CORNER * float(App().Platform().Pointer().ScreenWidth()) / canvas->ScaleFactor();
    // With both anchors on the parent's top-left corner, sizeDelta is the rectangle's full size;
    // with anchors apart it would be added to the distance between them.
    rect->anchorMin = rect->anchorMax = rect->pivot = {0, 1};
    rect->anchoredPosition = {0, 0};
    rect->sizeDelta = {side, side};
}

bool DebugConsoleManager::TriggerGesture() {
    if (!_trigger || !_trigger->ActiveInHierarchy()) return false;
    const engine::PointerInput& pointer = App().Platform().Pointer();
    if (!pointer.DownThisFrame()) return false;
    if (!IsOnTrigger(pointer.ScreenPosition())) {
        // A press elsewhere breaks the series, so the taps must follow one another in the corner.
        _tapCount = 0;
        return false;
    }
    // Real time, so a paused or slowed game still opens the console.
    const double now = GetTime().UnscaledTime();
    int kept = 0;
    // Drops taps older than the window and closes the gaps in place, keeping the oldest first.
    // With taps at 0.0, 0.4 and 1.2 s, the third drops the first and leaves two; another at 1.3 s
    // makes three within 0.9 s and opens the console.
    for (int i = 0; i < _tapCount; ++i)
        if (now - _tapTimes[i] <= TRIGGER_SECONDS) _tapTimes[kept++] = _tapTimes[i];
    _tapCount = kept;
    // Stays inside the array: the count returns to 0 on reaching TRIGGER_TAPS, so at most two
    // earlier taps are left here.
    _tapTimes[_tapCount++] = now;
    if (_tapCount < TRIGGER_TAPS) return false;
    _tapCount = 0;
    return true;
}

void DebugConsoleManager::DrawPanel(engine::DevPanel& panel) {
    Game& game = App().Model().Game();
    // Leaves before Begin, so the End below is not called either; once Begin has been called, End
    // follows whatever it returned.
    if (!game.IsOpenConsole()) return;
    if (panel.Begin("Developer console", 12, 150, 360)) {
        // Edits a local copy and passes a change to SetIsOn with notification, so the listener
        // from AddListeners does the work. A control that is not set gets no row.
        auto toggle = [&](const char* label, engine::Ref<engine::Toggle>& ref) {
            engine::Toggle* t = ref.Get();
            if (!t) return;
            bool on = t->IsOn();
            if (panel.Checkbox(label, on)) t->SetIsOn(on);
        };
        auto field = [&](const char* label, engine::Ref<engine::InputField>& ref,
                         std::string& scratch) {
            engine::InputField* f = ref.Get();
            if (!f) return;
            // Copied from the field each frame, so a restored number shows up here too. The panel
            // edits this copy, and only a reported change goes back through SetText.
            scratch = f->GetText();
            if (panel.InputText(label, scratch, f->interactable)) f->SetText(scratch);
        };
        toggle("Status line", _toggleBottomInfo);
        toggle("Hide GUI", _toggleHideGUI);
        toggle("Fix level", _toggleFixLevel);
        field("Fix level number", _inputFieldFixLevel, _panelFixText);
        toggle("Jump to level", _toggleJumpLevel);
        field("Jump level number", _inputFieldJumpLevel, _panelJumpText);
        toggle("Random level skin", _toggleRandomLevelSkin);
        toggle("Load from remote", _toggleLoadFromRemote);
        toggle("Simple ads test", _toggleAdsSimpleTest);
        toggle("Show timer", _toggleShowTimer);
        if (engine::Dropdown* d = _dropdownBgm.Get()) {
            int index = d->Value();
            if (panel.Combo("Music", index, d->Options())) d->SetValue(index);
        }
        // Invokes the button's own event, so the panel takes the same path as a click.
        if (engine::Button* b = _buttonBulletTime.Get())
            if (panel.Button("Bullet time")) b->onClick.Invoke();
        if (panel.Button("Close")) SetToggleConsole(false);
    }
    panel.End();
}

}  // namespace game
