// Match: a distance-gated item collected by any trigger contact. Its head shows when the player's
// body comes within 20; it goes dark once passed by more than 3. Each contact leaves a burnt-out
// "MatchOff" at the match for 1.5 s of real time; the match stays active and its trigger live.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/props/DistanceGatedItem.h"

namespace engine {
class MeshRenderer;
}

namespace game {

class Match : public DistanceGatedItem {
public:
    Match() : DistanceGatedItem(THRESOLD_SHOWING_DISTANCE, THREAOLD_HIDING_DISTANCE) {}

    static constexpr float THRESOLD_SHOWING_DISTANCE = 20;
    static constexpr float THREAOLD_HIDING_DISTANCE = 3;
    static constexpr float MATCH_OFF_SECONDS = 1.5f;     // real seconds a "MatchOff" stays out
    static constexpr const char* OFF_NAME = "MatchOff";  // the pool's burnt-out match

    void Awake() override;
    void PlayAnimation() override;
    void StopAnimation() override;
    void Get(engine::Collider& other) override;
    SoundCategory PickupSound() const override { return SoundCategory::EffectShortCoin; }
    void Reset() override;

private:
    void Show() override;
    /// Nothing is measured before the player has a root.
    bool CanMeasure() const override { return HasPlayerRoot(); }

    engine::Ref<engine::MeshRenderer> _renderer;
};

}  // namespace game
