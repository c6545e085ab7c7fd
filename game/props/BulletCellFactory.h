// BulletCellFactory: the player's stock of bullets drawn as a belt of cells hanging from the
// weapon. Each cell is a pooled "BulletCell" object under the container with a light dynamic
// rigid body, hinged to the one above it (the first to the weapon's body), so the belt swings as
// the body rolls; their small colliders let it drape over the body. One scene component.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/app/Element.h"

namespace engine {
class RigidBody;
class SceneObject;
}  // namespace engine

namespace game {

class BulletCellFactory : public Element {
public:
    static constexpr const char* CELL_NAME = "BulletCell";  // the pool key
    static constexpr float CELL_SPACING = 0.12f;            // metres between hinge points
    static constexpr float CELL_MASS = 0.05f;               // kilograms

    // Scene settings.
    engine::SceneObject* Container() const { return _container.Get(); }
    void SetContainer(engine::SceneObject* container) { _container = container; }

    /// Empties the belt, then hangs `count` cells from `anchor` (a rigid body, the weapon's) at
    /// `anchorPoint` in the anchor's local space. The play-state record's bullet count follows.
    void Initialize(int count, engine::RigidBody* anchor, const engine::Vector3& anchorPoint);
    /// Adds one cell at the belt's free end; nothing without an anchor or a pooled cell.
    void Generate();
    /// Spends the cell at the belt's free end; false when the belt is empty.
    bool Remove();
    /// Every listed cell loses its joints and rigid body and goes back to the object pool; the
    /// list is emptied. The bullet count is not changed.
    void RemoveAll();

    int Count() const { return static_cast<int>(_bulletCellList.size()); }
    const std::vector<engine::Ref<engine::SceneObject>>& Cells() const { return _bulletCellList; }

private:
    /// Joints and body off and away (destroyed at the end of the frame), then pooled.
    void Release(engine::SceneObject& cell);

    engine::Ref<engine::SceneObject> _container;
    std::vector<engine::Ref<engine::SceneObject>> _bulletCellList;  // in chain order
    engine::Ref<engine::RigidBody> _anchor;
    engine::Vector3 _anchorPoint{0, 0, 0};
};

}  // namespace game
