// Gem: a distance-gated item. Hidden (renderer off, scale 0) until the player's body comes within
// 20, then it pops in; switched off once the body has passed it by more than 3. Collecting it
// shows a floating score sprite and gives a light haptic pulse.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/app/IUpdatableObject.h"
#include "game/props/PickupItem.h"

namespace engine {
class MeshRenderer;
}

namespace game {

class Gem : public PickupItem, public IUpdatableObject {
public:
    static constexpr float THRESOLD_SHOWING_DISTANCE = 20;
    static constexpr float THREAOLD_HIDING_DISTANCE = 3;

    void Awake() override;
    void Start() override;
    void PlayAnimation() override;
    void StopAnimation() override;
    void Get(engine::Collider& other) override;
    void OnUpdate(float deltaTime) override;

    bool IsShow() const { return _isShow; }
    float Distance() const { return _distance; }

private:
    void Show();

    engine::Ref<engine::MeshRenderer> _renderer;
    engine::Vector3 _originScale{1, 1, 1};
    bool _isShow = false;
    float _distance = 0;
};

}  // namespace game
