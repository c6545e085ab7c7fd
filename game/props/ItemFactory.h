// ItemFactory: makes and removes the level's pickup items. It holds one template per item kind
// (set by the scene builder; every instance of a kind shares its template's meshes and materials)
// and parents the items it makes under its container. Generate places a level file's items in
// the space of the level's background and lists them in the level; Remove destroys an item's
// scene object.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneObject.h"
#include "game/app/Element.h"
#include "game/level/LevelFile.h"

namespace game {

class Level;
class PickupItem;

class ItemFactory : public Element {
public:
    engine::SceneObject* Container() const { return _container.Get(); }
    void SetContainer(engine::SceneObject* container) { _container = container; }

    /// The templates, indexed by LevelItem::Kind (missing kinds make nothing).
    const std::vector<engine::Prefab>& Sources() const { return _sources; }
    void SetSources(std::vector<engine::Prefab> sources) { _sources = std::move(sources); }

    /// An item of `kind` under the container at the world pose given; null (with an error
    /// logged) when the kind has no template or its template carries no PickupItem.
    PickupItem* Generate(LevelItem::Kind kind, const engine::Vector3& position,
                         const engine::Quaternion& rotation);
    /// Every item of `items` (rows spread out), placed in `frame`'s space, each listed in `level`.
    void Generate(const std::vector<LevelItem>& items, const engine::SceneObject& frame,
                  Level& level);

    /// Destroys `item`'s scene object (nothing for null).
    void Remove(PickupItem* item);

private:
    engine::Ref<engine::SceneObject> _container;
    std::vector<engine::Prefab> _sources;
};

}  // namespace game
