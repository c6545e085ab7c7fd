// DistanceGatedItem: a pickup item that waits along the road until the player's body comes within
// its showing distance, then shows itself (Show), and stops (StopAnimation) once the body has
// passed it by more than its hiding distance. PlayAnimation of a kind calls BeginWatching: the item
// registers for frame updates and checks the distance once 0.05 s later; from then on every update
// checks it again.
#pragma once

#include "engine/core/Math.h"
#include "game/app/IUpdatableObject.h"
#include "game/props/PickupItem.h"

namespace game {

class DistanceGatedItem : public PickupItem, public IUpdatableObject {
public:
    /// Remembers the placed scale, then PlayAnimation.
    void Start() override;
    void OnUpdate(float deltaTime) override;

    bool IsShow() const { return _isShow; }
    /// The last measured distance to the body (positive while the item lies ahead).
    float Distance() const { return _distance; }

protected:
    /// `showing`: the distance ahead under which the item shows; `hiding`: how far behind the body
    /// it stops.
    DistanceGatedItem(float showing, float hiding) : showing_(showing), hiding_(hiding) {}

    /// Registers for updates and checks the distance 0.05 s later.
    void BeginWatching();
    /// Makes the item visible; called once the body is within the showing distance.
    virtual void Show() = 0;
    /// Whether updates measure the distance at all (a kind may wait for the player's root).
    virtual bool CanMeasure() const { return true; }

    engine::Vector3 _originScale{1, 1, 1};

private:
    void Reveal();

    float showing_, hiding_;
    bool _isShow = false;
    float _distance = 0;
};

}  // namespace game
