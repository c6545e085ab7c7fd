/*
 * Counts contacts and turns the count into the door's pose, digits and button look. Start shows
 * the count and begins the outline pulse; each counted contact then goes through OnHitEnter, which
 * drives Refresh and PushButtons. All of them read _hitCount, so it may change only after they
 * have run.
 */
#include "game/props/Door.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/TweenEngine.h"
#include "game/app/BaseApplication.h"
#include "game/app/Manager.h"
#include "game/ui/SoundCategory.h"

namespace game {

namespace {

bool IsBullet(const engine::Collision& other) {
    return other.collider && other.collider->Owner().Name().find("Bullet") != std::string::npos;
}

}  // namespace

void Door::Start() {
    Refresh();
    engine::Material* material = _materialButton.get();
    if (!material) return;
    // Loops without end until ResetButtonMaterial kills it. The lambdas hold a raw pointer, so
    // _materialButton must keep the material alive as long as the tween runs.
    _pulseTween = GetEngine()
                      .Tweens()
                      .To([material] { return material->GetFloat("_OutlineWidth"); },
                          [material](float w) { material->SetFloat("_OutlineWidth", w); },
                          OUTLINE_PULSE, OUTLINE_PERIOD)
                      .SetEase(engine::Ease::OutQuad)
                      .SetLoops(-1, engine::LoopType::Yoyo)
                      .SetTarget(this);
}

void Door::OnDisable() {
    ResetButtonMaterial();
}

void Door::OnHitEnter(const engine::Collision& other, engine::Collider& sender) {
    // Leaves before the count changes. A bullet that hits a button still counts.
    if (sender.Owner().Name() == "Center" && IsBullet(other)) return;
    if (_hitCount <= MAX_HIT) {
        engine::TweenEngine& tweens = GetEngine().Tweens();
        // The count is taken before this contact is added: the first gives 0 and moves nothing,
        // the second gives 0.2 and a centre at -0.4, the sixth gives 1 and -2.
        _progress = static_cast<float>(_hitCount) / MAX_HIT;
        if (engine::SceneObject* center = _center.Get()) {
            tweens.Kill(center);
            tweens.LocalMoveY(center, _progress * CENTER_DEPTH, 0.2f)
                .SetEase(engine::Ease::OutQuad);
        }
        Refresh();
        PushButtons();
        App().Manager().PlaySound(SoundCategory::EffectDoorStep);
        if (_hitCount == MAX_HIT) {
            // Comes after PushButtons, so it also ends the flash that the last press has just
            // started.
            ResetButtonMaterial();
            if (engine::SceneObject* side = _side.Get())
                tweens.LocalMoveY(side, SIDE_DEPTH, 0.8f)
                    .SetEase(engine::Ease::OutQuad)
                    .SetDelay(SIDE_DELAY);
        }
    }
    // Goes on counting past the end; from 6 upwards the block above is skipped.
    ++_hitCount;
}

// Matches digits by object name, so after two steps only "3" is active. Inactive digits must be
// visited too, or a hidden one could not be shown.
void Door::Refresh() {
    const std::string shown = std::to_string(MAX_HIT - _hitCount);
    for (const auto& holder : {_numbersLeft, _numbersRight}) {
        if (!holder) continue;
        holder->ForEachInChildren<engine::MeshRenderer>(
            [&](engine::MeshRenderer& digit) {
                digit.Owner().SetActive(digit.Owner().Name() == shown);
            },
            true);
    }
}

void Door::PushButtons() {
    engine::TweenEngine& tweens = GetEngine().Tweens();
    if (engine::SceneObject* buttons = _buttons.Get()) {
        tweens.Kill(buttons);
        // The depth shrinks from 0.82 at count 1 to 0.1 at count 5, so the buttons never flatten
        // to nothing.
        tweens.ScaleZ(buttons, 1 - 0.9f * static_cast<float>(_hitCount) / MAX_HIT, 0.1f)
            .SetEase(engine::Ease::OutQuad);
    }
    engine::Material* material = _materialButton.get();
    if (!material) return;
    // Back to the rest colour first, because the flash starts from the current colour and returns
    // to it after two loops of 0.05 s.
    material->SetColor("_BaseColor", ButtonColor());
    _flashTween.Kill();
    _flashTween = tweens
                      .To([material] { return material->GetColor("_BaseColor"); },
                          [material](engine::Color c) { material->SetColor("_BaseColor", c); },
                          FlashColor(), 0.05f)
                      .SetLoops(2, engine::LoopType::Yoyo)
                      .SetTarget(this);
}

void Door::ResetButtonMaterial() {
    _pulseTween.Kill();
    _flashTween.Kill();
    if (!_materialButton) return;
    _materialButton->SetColor("_BaseColor", ButtonColor());
    _materialButton->SetFloat("_OutlineWidth", 0);
}

}  // namespace game
