// Match: a distance-gated item collected by any trigger contact. Its head shows when the player's
// body comes within 20; it goes dark once passed by more than 3. Each contact leaves a burnt-out
// "MatchOff" at the match for 1.5 s of real time; the match stays active and its trigger live.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/app/IUpdatableObject.h"
#include "game/props/PickupItem.h"

namespace engine {
class MeshRenderer;
}

namespace game {

class Match : public PickupItem, public IUpdatableObject {
public:
    static constexpr float THRESOLD_SHOWING_DISTANCE = 20;
    static constexpr float THREAOLD_HIDING_DISTANCE = 3;
    static constexpr float MATCH_OFF_SECONDS = 1.5f;  // real seconds a "MatchOff" stays out

    void Awake() override;
    void Start() override;
    void PlayAnimation() override;
    void StopAnimation() override;
    void Get(engine::Collider& other) override;
    void OnUpdate(float deltaTime) override;

    bool IsShow() const { return _isShow; }

private:
    void Show();

    engine::Ref<engine::MeshRenderer> _renderer;
    engine::Vector3 _originScale{1, 1, 1};
    bool _isShow = false;
    float _distance = 0;
};

}  // namespace game
