#include "game/ui/HomeScreen.h"

#include "engine/tween/TweenEngine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/app/BaseApplication.h"
#include "game/app/Manager.h"
#include "game/flow/GameModeManager.h"

namespace game {
namespace {

constexpr engine::Color kFigureShown = engine::Color::White();
constexpr engine::Color kFigureHidden{1, 1, 1, 0};

}  // namespace

void HomeScreen::SetParts(const Parts& parts) {
    _shapeRenderers.assign(parts.shapeRenderers.begin(), parts.shapeRenderers.end());
    _textTapToPlay = parts.textTapToPlay;
}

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
        Tweens().Kill(g);
        engine::ui_tween::Colour(Tweens(), g, kFigureShown, 0.5f)
            .SetEase(engine::Ease::OutQuad)
            .SetDelay(0.5f);
    }
}

void HomeScreen::Hide() {
    if (!IsView()) return;
    BasicScreen::Hide();
    FadeContainer(0, 0.2f, engine::Ease::OutQuad);
    for (const auto& shape : _shapeRenderers) {
        engine::Graphic* g = shape.Get();
        if (!g) continue;
        Tweens().Kill(g);
        engine::ui_tween::Colour(Tweens(), g, kFigureHidden, 1).SetEase(engine::Ease::OutQuad);
    }
}

void HomeScreen::SetText() {
    if (engine::Text* text = _textTapToPlay.Get())
        text->SetText(GetText(LocalizationDataGroup::Home, "tap_to_play"));
}

void HomeScreen::OnPointerDown(const engine::PointerEventData& /*data*/) {
    App().Manager().GameMode().Change(GameMode::Play, 0);
}

}  // namespace game
