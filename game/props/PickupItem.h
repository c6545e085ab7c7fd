// PickupItem: base of the small objects along the road that the player's body collects by touching
// them. A trigger contact collects the item (Get); Reset returns it to its idle state before the
// level removes it. Collecting gives feedback only (a sound, effects and a light haptic pulse).
#pragma once

#include "engine/core/Math.h"
#include "game/app/Element.h"
#include "game/ui/SoundCategory.h"

namespace engine {
class Collider;
class SceneObject;
}  // namespace engine

namespace game {

class PickupItem : public Element {
public:
    /// Another collider entered the item's trigger: Get(other).
    void OnTriggerEnter(engine::Collider& other) override;
    virtual void PlayAnimation() {}
    virtual void StopAnimation() {}
    /// Level clean-up: StopAnimation.
    virtual void Reset() { StopAnimation(); }
    /// Collected by `other`: StopAnimation and the kind's pickup sound; the kinds add their
    /// feedback.
    virtual void Get(engine::Collider& other);
    /// The sound of collecting this kind.
    virtual SoundCategory PickupSound() const { return SoundCategory::EffectGetItem; }

protected:
    /// The item's world Z minus the Z of the player's body (its follow point, which tracks the
    /// top of the soft body; the root when there is none): positive while the item lies ahead.
    float PlayerDistance() const;
    /// Whether the player has a root (a body has been placed).
    bool HasPlayerRoot() const;
    /// Whether `other` is on the layer "PlayerBody".
    static bool IsPlayerBody(const engine::Collider& other);
    /// The player's character origin (the body instance), or null.
    engine::SceneObject* PlayerOrigin() const;
    /// "EffectGetScore" from the pool under the particle container at `position`, scale `scale`,
    /// rising by `rise` in `riseSeconds` (OutQuad), then back to the pool. A sprite is white and
    /// fades to transparent in 0.3 s (InQuad) after `fadeDelay`; a particle effect is played.
    void ShowScore(const engine::Vector3& position, float scale, float fadeDelay, float rise,
                   float riseSeconds);
    /// "EffectSparkle" under the player's character origin at `position`, scale `scale`, played
    /// and returned automatically.
    void ShowSparkle(const engine::Vector3& position, float scale);
    /// A light haptic pulse.
    void LightHaptic();
    /// Takes the item out of the current level (destroying its object).
    void RemoveFromLevel();
};

}  // namespace game
