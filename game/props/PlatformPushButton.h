// PlatformPushButton: a platform on the road with a button in its middle. The first time the
// player's body (layer "PlayerBody") touches the button it sinks and food rains on the platform:
// 30 pieces, 0.05 s of game time apart, each a copy of a random food template dropped from 5 m
// above with a spin. It fires once per life. Contacts come from a CollisionListener on the button.
// The pieces are built at Start, asleep (inactive) under "PoolFood", as many of each template as
// could fall, and each drop wakes one into the food container: the rain builds nothing mid-play.
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "game/app/Element.h"
#include "game/props/IColliderCollisionListener.h"

namespace game {

class PlatformPushButton : public Element, public IColliderCollisionListener {
public:
    static constexpr int FOOD_COUNT = 30;
    static constexpr float FOOD_INTERVAL = 0.05f;  // game seconds between pieces
    static constexpr float BUTTON_PUSHED_Y = 0.002f;

    // Editor values (set by the push-button builder).
    engine::Ref<engine::SceneObject> _button;
    std::vector<engine::Prefab> _sourceFood;  // food templates (each with a Food component)
    engine::Ref<engine::SceneObject> _containerFood;

    void OnHitEnter(const engine::Collision& other, engine::Collider& sender) override;
    void OnHitStay(const engine::Collision& other, engine::Collider& sender) override;

    bool IsPushed() const { return _isPushed; }

    void Start() override;

private:
    void Push(const engine::Collision& other);
    engine::Routine DropFood();
    void DropOne();
    /// A piece of template `index` made ready to fall, asleep under `parent` when that is
    /// inactive.
    engine::SceneObject* BuildPiece(size_t index, engine::SceneObject* parent);

    bool _isPushed = false;
    // Asleep pieces of each template, taken from the back.
    std::vector<std::vector<engine::Ref<engine::SceneObject>>> _poolFood;
};

}  // namespace game
