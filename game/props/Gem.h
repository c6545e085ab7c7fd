// Gem: a distance-gated item. Hidden (renderer off, scale 0) until the player's body comes within
// 20, then it pops in; switched off once the body has passed it by more than 3. Collecting it
// shows a floating score sprite and gives a light haptic pulse.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/props/DistanceGatedItem.h"

namespace engine {
class MeshRenderer;
}

namespace game {

class Gem : public DistanceGatedItem {
public:
    Gem() : DistanceGatedItem(THRESOLD_SHOWING_DISTANCE, THREAOLD_HIDING_DISTANCE) {}

    static constexpr float THRESOLD_SHOWING_DISTANCE = 20;
    static constexpr float THREAOLD_HIDING_DISTANCE = 3;

    void Awake() override;
    void PlayAnimation() override;
    void StopAnimation() override;
    void Get(engine::Collider& other) override;

private:
    void Show() override;

    engine::Ref<engine::MeshRenderer> _renderer;
};

}  // namespace game
