/*
 * Runs a gate's physics binding and its visual feedback. Start points the force zones at the
 * player's solver; Hit and Explode then answer the body entering and leaving. Explode drives the
 * outline with three tweens of equal length: two write the shape's size and thickness directly,
 * while the fade goes through _tweenValue and SetAlpha.
 */
#include "game/props/Obstacle.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/TweenEngine.h"
#include "game/app/BaseApplication.h"
#include "game/app/Manager.h"
#include "game/level/PlayerControlManager.h"
#include "game/ui/HapticManager.h"
#include "game/ui/SoundCategory.h"

namespace game {

void Obstacle::Start() {
    engine::SoftBodySolver* solver = App().Manager().PlayerControl().Solver();
    for (auto& ref : _forces) {
        engine::ForceZone* zone = ref.Get();
        if (!zone) continue;
        // A zone already running picks up its new solver list when enabled again.
        const bool running = zone->IsActiveAndEnabled();
        if (running) zone->SetEnabled(false);
        zone->affectedSolvers.assign(1, engine::Ref<engine::SoftBodySolver>(solver));
        if (running) zone->SetEnabled(true);
        // Activated only after the solver list is set, so a zone whose object was built inactive
        // starts with the right solver.
        zone->Owner().SetActive(true);
    }
}

void Obstacle::Hit() {
    if (_guide) _guide->Stop();
    if (_blinker) _blinker->Blink();
}

void Obstacle::Explode() {
    if (engine::RectangleShape* line = _explodeLine.Get()) {
        line->color = engine::Color::Rgb8(0, 211, 78, EXPLODE_ALPHA / 255.0f);
        line->width = _explodeLineOriginSize.x;
        line->height = _explodeLineOriginSize.y;
        line->SetEnabled(true);
        // A second burst within half a second would otherwise have old and new tweens writing the
        // same fields.
        _sizeTween.Kill();
        _fadeTween.Kill();
        _thicknessTween.Kill();
        engine::TweenEngine& tweens = GetEngine().Tweens();
        // The callbacks hold `line` as a raw pointer, so the line is also the tween's target: the
        // tween ends with it.
        _sizeTween = tweens
                         .To([line] { return engine::Vector2(line->width, line->height); },
                             [line](engine::Vector2 v) {
                                 line->width = v.x;
                                 line->height = v.y;
                             },
                             _explodeLineTargetSize, EXPLODE_DURATION)
                         .SetEase(engine::Ease::OutCubic)
                         .SetTarget(line);
        // InCubic keeps the outline strong at first: at half time the value is 0.5³ = 0.125, so
        // alpha is still 175 of 255, while the OutCubic size has covered 87.5% of its growth.
        _fadeTween = tweens
                         .To([this] { return _tweenValue; },
                             [this](float v) {
                                 _tweenValue = v;
                                 SetAlpha();
                             },
                             1.0f, EXPLODE_DURATION)
                         .SetEase(engine::Ease::InCubic)
                         .SetTarget(this);
        _thicknessTween =
            tweens
                .To([line] { return line->thickness; }, [line](float t) { line->thickness = t; },
                    EXPLODE_END_THICKNESS, EXPLODE_DURATION)
                .SetEase(engine::Ease::OutQuad)
                .SetTarget(line);
    }
    // Outside the outline check, so a gate without an outline still gives its pulse and sound.
    App().Manager().Haptic().Trigger(ImpactFeedback::Light);
    App().Manager().PlaySound(SoundCategory::EffectGateBurst);
}

void Obstacle::SetAlpha() {
    engine::RectangleShape* line = _explodeLine.Get();
    if (!line) return;
    // 0..1 maps linearly to 200..0 of 255.
    line->color.a = std::clamp(EXPLODE_ALPHA * (1 - _tweenValue), 0.0f, EXPLODE_ALPHA) / 255.0f;
}

}  // namespace game
