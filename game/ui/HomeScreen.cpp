/*
 * Runs the home view: it fades the content and the figures in and out, opens the settings panel
 * from its button and turns a press into a change to Play. SetParts has to come before Generate
 * and Register, since both work on the parts present at that moment. The parts are held as
 * references that are looked up at each use, and a part that is gone is skipped.
 */
#include "game/ui/HomeScreen.h"

#include "engine/tween/TweenEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/app/BaseApplication.h"
#include "game/app/Manager.h"
#include "game/flow/GameModeManager.h"
#include "game/ui/SettingsPanel.h"

namespace game {
namespace {

constexpr engine::Color kFigureShown = engine::Color::White();
constexpr engine::Color kFigureHidden{1, 1, 1, 0};

}  // namespace

void HomeScreen::SetParts(const Parts& parts) {
    _shapeRenderers.assign(parts.shapeRenderers.begin(), parts.shapeRenderers.end());
    _textTapToPlay = parts.textTapToPlay;
    _buttonSettings = parts.buttonSettings;
    _settings = parts.settings;
}

void HomeScreen::Register() {
    BasicScreen::Register();
    // A non-zero id means the button is already listened to, so a second Register does not make
    // one click call Show twice.
    if (engine::Button* button = _buttonSettings.Get(); button && _settingsListener == 0) {
        _settingsListener = button->onClick.Add([this] {
            if (SettingsPanel* settings = _settings.Get()) settings->Show();
        });
    }
}

void HomeScreen::UnRegister() {
    BasicScreen::UnRegister();
    if (engine::Button* button = _buttonSettings.Get(); button && _settingsListener != 0)
        button->onClick.Remove(_settingsListener);
    // Cleared even if the button is gone, so that a later Register can listen again.
    _settingsListener = 0;
}

// Starts the figures transparent, which gives the first Show something to fade from.
void HomeScreen::Generate() {
    for (const auto& shape : _shapeRenderers)
        if (engine::Graphic* g = shape.Get()) g->color = kFigureHidden;
}

void HomeScreen::Show() {
    if (IsView()) return;
    BasicScreen::Show();
    IsDataDirtyFlag = true;
    FadeContainer(1, 0.5f, engine::Ease::InQuad, 0.2f);
    for (const auto& shape : _shapeRenderers) {
        engine::Graphic* g = shape.Get();
        if (!g) continue;
        // A Hide fade lasts 1 s and may still be running; without this, two tweens would write the
        // same colour.
        Tweens().Kill(g);
        engine::ui_tween::Colour(Tweens(), g, kFigureShown, 0.5f)
            .SetEase(engine::Ease::OutQuad)
            .SetDelay(0.5f);
    }
}

void HomeScreen::Hide() {
    if (!IsView()) return;
    BasicScreen::Hide();
    if (SettingsPanel* settings = _settings.Get()) settings->Hide();
    FadeContainer(0, 0.2f, engine::Ease::OutQuad);
    for (const auto& shape : _shapeRenderers) {
        engine::Graphic* g = shape.Get();
        if (!g) continue;
        Tweens().Kill(g);
        engine::ui_tween::Colour(Tweens(), g, kFigureHidden, 1).SetEase(engine::Ease::OutQuad);
    }
}

void HomeScreen::SetText() {
    if (engine::Text* text = _textTapToPlay.Get()) {
        text->SetText(GetText(LocalizationDataGroup::Home, "tap_to_play"));
        text->FitFontSize(kTapToPlaySize, kTapToPlayWidth);
    }
}

void HomeScreen::OnPointerDown(const engine::PointerEventData& /*data*/) {
    if (const SettingsPanel* settings = _settings.Get(); settings && settings->IsView()) return;
    App().Manager().GameMode().Change(GameMode::Play, 0);
}

}  // namespace game
