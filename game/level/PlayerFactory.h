// PlayerFactory: creates the player's body for a play from a randomly chosen template and removes
// it after. The body instance is a scene object under the root; the factory refers to it and
// destroys it in Remove.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneObject.h"
#include "game/app/Element.h"

namespace game {

class PlayerFactory : public Element {
public:
    static constexpr float FOLLOW_TRIGGER_RADIUS = 0.25f;  // world units

    // Scene settings.
    engine::SceneObject* Container() const { return _container.Get(); }
    void SetContainer(engine::SceneObject* container) { _container = container; }
    void SetRoot(engine::SceneObject* root) { _root = root; }
    engine::SceneObject* Root() const { return _root.Get(); }
    void SetFollow(engine::SceneObject* follow) { _follow = follow; }
    engine::SceneObject* Follow() const { return _follow.Get(); }
    /// The body templates; one is picked at random for each play.
    void SetSource(std::vector<engine::Prefab> source) { _source = std::move(source); }
    const std::vector<engine::Prefab>& Source() const { return _source; }
    /// The weapon built on every body (its object a child of the body); none when unset.
    void SetWeaponTemplate(std::optional<engine::Prefab> weapon) { _weapon = std::move(weapon); }

    /// Builds a random template under the root as "Hero" (3.5 up, no rotation, unit scale), hands
    /// it to Player, and makes the follow object's trigger contacts reach player control (a small
    /// trigger sphere and a kinematic body are added to the follow object when it has none). A
    /// Player without a hop emoji gets one (a JumpEmoji under this factory's object). The weapon
    /// template, when set, is built on the body and its rigid body carries the belt, as many cells
    /// as the current level gives. Without templates or a root it logs an error and builds nothing.
    void Generate();
    /// Player.Reset, then destroys the body instance (at the end of the frame).
    void Remove();

    /// The current body instance, or null.
    engine::SceneObject* Body() const { return _body.Get(); }
    bool HasBody() const { return static_cast<bool>(_body); }

private:
    /// The weapon on `body` and its belt.
    void BuildWeapon(engine::SceneObject& body);

    engine::Ref<engine::SceneObject> _container;
    engine::Ref<engine::SceneObject> _root;
    engine::Ref<engine::SceneObject> _follow;
    std::vector<engine::Prefab> _source;
    std::optional<engine::Prefab> _weapon;
    engine::Ref<engine::SceneObject> _body;  // the instance of this play
};

}  // namespace game
