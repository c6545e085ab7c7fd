// SettingsPanel: the home screen's settings, a small screen over every other one: a dim over the
// whole view, a card with a title, three switches (Music, Sound, Haptics) and a close button.
// HomeScreen opens it from its gear button; it closes on the close button, on a press on the dim
// outside the card, on the back key, and when the home screen hides. While open it takes every
// press (the dim covers the view), so no press reaches the home screen's "press anywhere to play".
//
// Each switch is a whole row (label and pill): a click flips the setting through its manager
// (Music: SoundManager::ToggleMusic, Sound: SoundManager::ToggleSFX(true), Haptics:
// HapticManager::Toggle(!on, true)), which save the user record; the pill then shows the user
// record's value: green with the knob on the right when on, grey with the knob on the left when
// off. Every open reads the three values from the user record again. Switching haptics on gives a
// light pulse at once (the press's own pulse, on its release, came while they were still off).
//
// Layout, canvas units of the 750-wide 9:16 reference: the card 600 x 570, its top 300 above the
// view's centre; the switch rows (520 x 108, each a button as a whole) centred 110, -20 and -150
// from the view's centre, each pill (120 x 64) 180 right of its row's centre; the close button
// (84 across) at (280, 280) from the view's centre, 20 in from the card's top-right corner, on the
// title ribbon's right. At the default 540 x 960 headless window (0.72 px a unit) the centres are,
// in pixels from the top left and in pointer-script units (origin bottom left):
//   Music switch   (400, 401)  0.740 0.5825
//   Sound switch   (400, 494)  0.740 0.485
//   Haptics switch (400, 588)  0.740 0.3875
//   close          (472, 278)  0.873 0.710
// The panel takes presses from the frame it opens; its card springs in over 0.3 s, so a script
// that taps a switch within 0.3 s of the opening click may land up to 15 % nearer the centre.
#pragma once

#include "engine/core/Object.h"
#include "engine/ui/PointerHandlers.h"
#include "game/flow/IBackKey.h"
#include "game/ui/BasicScreen.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class SceneObject;
class Text;
}  // namespace engine

namespace game {

/// The panel's switches, in the order they are shown.
enum class SettingsSwitch { Music = 0, Sound = 1, Haptics = 2 };

class SettingsPanel : public BasicScreen, public IBackKey, public engine::IPointerDownHandler {
public:
    static constexpr int kSwitchCount = 3;

    /// One switch row: the row is the button; the pill (track with its lip) and its knob show the
    /// value.
    struct SwitchParts {
        engine::Button* button = nullptr;
        engine::Text* label = nullptr;  // localized
        engine::Image* track = nullptr;
        engine::Image* lip = nullptr;
        engine::RectTransform* knob = nullptr;
    };
    /// The panel's parts, set by the scene builder; each may be null.
    struct Parts {
        engine::SceneObject* dim = nullptr;   // a press on it closes the panel
        engine::SceneObject* card = nullptr;  // springs in on open
        engine::Text* textTitle = nullptr;    // localized
        engine::Button* buttonClose = nullptr;
        SwitchParts switches[kSwitchCount];  // indexed by SettingsSwitch
    };
    void SetParts(const Parts& parts);

    /// Knob centre x in its pill, canvas units: off on the left, on on the right.
    static constexpr float kKnobOffX = -28;
    static constexpr float kKnobOnX = 28;

    /// Listens to the buttons and holds the back key while open.
    void Register() override;
    void UnRegister() override;
    /// Opens: reads the switches from the user record, takes presses at once, fades in over
    /// 0.15 s while the card springs from 0.85 to full size (OutBack, 0.3 s). Logs "Settings open".
    void Show() override;
    /// Closes: stops taking presses at once and fades out over 0.15 s. Logs "Settings close".
    void Hide() override;
    void SetData() override;
    /// The title and the labels in the current language, each made smaller when it would not fit
    /// its ribbon or row on one line.
    void SetText() override;

    /// Closes the panel.
    bool PressBackKey() override;
    /// Presses on the dim (outside the card) close the panel; presses on the card stop here.
    void OnPointerDown(const engine::PointerEventData& data) override;

    /// The user record's value of `which`.
    bool IsOn(SettingsSwitch which) const;

private:
    void Flip(SettingsSwitch which);
    /// Shows `on` on the switch: at once, or with the knob sliding over 0.2 s (OutBack) and the
    /// pill recolouring over 0.15 s.
    void ShowSwitch(SettingsSwitch which, bool animate);

    struct SwitchRefs {
        engine::Ref<engine::Button> button;
        engine::Ref<engine::Text> label;
        engine::Ref<engine::Image> track;
        engine::Ref<engine::Image> lip;
        engine::Ref<engine::RectTransform> knob;
        engine::EventId listener = 0;  // non-zero while registered
    };

    engine::Ref<engine::SceneObject> _dim;
    engine::Ref<engine::SceneObject> _card;
    engine::Ref<engine::Text> _textTitle;
    engine::Ref<engine::Button> _buttonClose;
    engine::EventId _closeListener = 0;  // non-zero while registered
    SwitchRefs _switches[kSwitchCount];
};

}  // namespace game
