/*
 * Runs the settings popup: three switches for music, sound and haptics, a close button and a
 * dimmed backdrop. The panel keeps no on/off state of its own: a press goes to the sound or haptic
 * manager, and the switch is then redrawn from the user record. The close button, the backdrop and
 * the back key all end in Hide. SetParts comes first, then Register, which subscribes to the
 * buttons it finds at that moment.
 */
#include "game/ui/SettingsPanel.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/app/BaseApplication.h"
#include "game/app/Manager.h"
#include "game/app/Model.h"
#include "game/data/User.h"
#include "game/flow/BackKeyManager.h"
#include "game/ui/HapticManager.h"
#include "game/ui/SoundManager.h"

namespace game {
namespace {

constexpr engine::Color kTrackOn = engine::Color::Rgb8(72, 199, 116);
constexpr engine::Color kTrackOff = engine::Color::Rgb8(188, 195, 212);
constexpr float kLipShade = 0.75f;
constexpr float kCardFrom = 0.85f;

// Scales the colour channels and keeps alpha: with f = 0.75 a channel of 0.8 becomes 0.6. The lip
// thus follows the track's colour in both states.
engine::Color Shade(const engine::Color& c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}

constexpr float kTitleSize = 50;    // canvas units
constexpr float kTitleWidth = 370;  // the ribbon less its rounded ends
constexpr float kLabelSize = 40;
constexpr float kLabelWidth = 300;  // from the row's left padding to the pill

// The label ids in the home texts, by SettingsSwitch.
constexpr const char* kLabelIds[SettingsPanel::kSwitchCount] = {"settings_music", "settings_sound",
                                                                "settings_haptics"};

}  // namespace

void SettingsPanel::SetParts(const Parts& parts) {
    _dim = parts.dim;
    _card = parts.card;
    _textTitle = parts.textTitle;
    _buttonClose = parts.buttonClose;
    for (int i = 0; i < kSwitchCount; ++i) {
        const SwitchParts& p = parts.switches[i];
        _switches[i].button = p.button;
        _switches[i].label = p.label;
        _switches[i].track = p.track;
        _switches[i].lip = p.lip;
        _switches[i].knob = p.knob;
    }
}

void SettingsPanel::Register() {
    BasicScreen::Register();
    App().Manager().BackKey().Push(this);
    // A nonzero id means already subscribed. Without this check a repeated Register would add a
    // second listener, and on a switch one press would then flip it twice, back to where it was.
    if (engine::Button* close = _buttonClose.Get(); close && _closeListener == 0)
        _closeListener = close->onClick.Add([this] { Hide(); });
    for (int i = 0; i < kSwitchCount; ++i) {
        SwitchRefs& s = _switches[i];
        engine::Button* button = s.button.Get();
        if (!button || s.listener != 0) continue;
        s.listener = button->onClick.Add([this, i] { Flip(static_cast<SettingsSwitch>(i)); });
    }
}

void SettingsPanel::UnRegister() {
    BasicScreen::UnRegister();
    App().Manager().BackKey().Pop(this);
    if (engine::Button* close = _buttonClose.Get(); close && _closeListener != 0)
        close->onClick.Remove(_closeListener);
    // Zeroed even when the button is gone, so that a later Register subscribes afresh.
    _closeListener = 0;
    for (SwitchRefs& s : _switches) {
        if (engine::Button* button = s.button.Get(); button && s.listener != 0)
            button->onClick.Remove(s.listener);
        s.listener = 0;
    }
}

void SettingsPanel::Show() {
    if (IsView()) return;
    IsDataDirtyFlag = true;  // the switches follow the user record at every open
    BasicScreen::Show();
    engine::Log("Settings open");
    // Presses go to the panel from the first frame, so a quick second tap never reaches the
    // home screen below.
    if (engine::CanvasGroup* group = ContainerGroup()) group->blocksRaycasts = true;
    FadeContainer(1, 0.15f, engine::Ease::OutQuad);
    if (engine::SceneObject* card = _card.Get()) {
        // A quick reopen can find the previous 0.3 s scale still running; two tweens would then
        // fight over the card's size. OutBack carries the card from 0.85 slightly past 1 before it
        // settles.
        Tweens().Kill(card);
        card->SetLocalScale({kCardFrom, kCardFrom, 1});
        Tweens().Scale(card, engine::Vector3(1, 1, 1), 0.3f).SetEase(engine::Ease::OutBack);
    }
}

void SettingsPanel::Hide() {
    if (!IsView()) return;
    BasicScreen::Hide();
    engine::Log("Settings close");
    // Released at the start of the fade, not at its end, so the closing panel does not hold up
    // presses meant for the home screen.
    if (engine::CanvasGroup* group = ContainerGroup()) group->blocksRaycasts = false;
    FadeContainer(0, 0.15f, engine::Ease::OutQuad);
}

void SettingsPanel::SetData() {
    // No animation here: the switches should already stand in their places when the panel appears,
    // not slide there.
    for (int i = 0; i < kSwitchCount; ++i)
        ShowSwitch(static_cast<SettingsSwitch>(i), false);
}

void SettingsPanel::SetText() {
    if (engine::Text* title = _textTitle.Get()) {
        title->SetText(GetText(LocalizationDataGroup::Home, "settings_title"));
        // Fitted again after each text change, from the full base size and not the current one,
        // since a title's length varies with the language.
        title->FitFontSize(kTitleSize, kTitleWidth);
    }
    for (int i = 0; i < kSwitchCount; ++i) {
        if (engine::Text* label = _switches[i].label.Get()) {
            label->SetText(GetText(LocalizationDataGroup::Home, kLabelIds[i]));
            label->FitFontSize(kLabelSize, kLabelWidth);
        }
    }
}

bool SettingsPanel::PressBackKey() {
    Hide();
    return true;
}

void SettingsPanel::OnPointerDown(const engine::PointerEventData& data) {
    // Only a press on the backdrop itself closes; one on the card reports another object. The null
    // check matters when no backdrop is set: a press that hit nothing would otherwise compare
    // equal to it and close the panel.
    if (data.hitObject && data.hitObject == _dim.Get()) Hide();
}

// Reads the user record at each call, so the answer also covers changes made outside this panel.
bool SettingsPanel::IsOn(SettingsSwitch which) const {
    const User& user = App().Model().User();
    switch (which) {
        case SettingsSwitch::Music:
            return user.isToggleSoundMusic();
        case SettingsSwitch::Sound:
            return user.isToggleSoundSFX();
        case SettingsSwitch::Haptics:
            return user.isToggleHaptic();
    }
    return false;
}

void SettingsPanel::Flip(SettingsSwitch which) {
    Manager& managers = App().Manager();
    switch (which) {
        case SettingsSwitch::Music:
            managers.Sound().ToggleMusic();
            break;
        case SettingsSwitch::Sound:
            managers.Sound().ToggleSFX(true);
            break;
        case SettingsSwitch::Haptics:
            // Toggle takes the wanted state, hence the negation: from off it is called with true,
            // the second IsOn then reads true and the light pulse plays; from on it gets false and
            // no pulse follows.
            managers.Haptic().Toggle(!IsOn(SettingsSwitch::Haptics), true);
            // The press's own pulse came on its release, while the switch was still off: the
            // switched-on motor answers now.
            if (IsOn(SettingsSwitch::Haptics)) managers.Haptic().Trigger(ImpactFeedback::Light);
            break;
    }
    // Has to come after the manager's call, because ShowSwitch looks the new state up in the
    // record.
    ShowSwitch(which, true);
}

void SettingsPanel::ShowSwitch(SettingsSwitch which, bool animate) {
    // The enum's value doubles as the index here, in Register and in kLabelIds, so a new or moved
    // switch must keep all of them in the same order.
    const SwitchRefs& s = _switches[static_cast<int>(which)];
    const bool on = IsOn(which);
    const engine::Color track = on ? kTrackOn : kTrackOff;
    const float knobX = on ? kKnobOnX : kKnobOffX;
    engine::TweenEngine& tweens = Tweens();
    if (engine::Image* image = s.track.Get()) {
        // Killed in both modes: a tween left from a flip less than 0.15 s ago would overwrite the
        // colour set here. The lip and the knob need the same.
        tweens.Kill(image);
        if (animate)
            engine::ui_tween::Colour(tweens, image, track, 0.15f).SetEase(engine::Ease::OutQuad);
        else
            image->color = track;
    }
    if (engine::Image* lip = s.lip.Get()) {
        tweens.Kill(lip);
        const engine::Color shade = Shade(track, kLipShade);
        if (animate)
            engine::ui_tween::Colour(tweens, lip, shade, 0.15f).SetEase(engine::Ease::OutQuad);
        else
            lip->color = shade;
    }
    if (engine::RectTransform* knob = s.knob.Get()) {
        tweens.Kill(knob);
        // Only x changes, so the knob keeps the height it was laid out at. The slide starts from
        // its present position, and a flip in mid-slide turns it round without a jump.
        const engine::Vector2 to{knobX, knob->anchoredPosition.y};
        if (animate)
            engine::ui_tween::AnchorPos(tweens, knob, to, 0.2f).SetEase(engine::Ease::OutBack);
        else
            knob->anchoredPosition = to;
    }
}

}  // namespace game
