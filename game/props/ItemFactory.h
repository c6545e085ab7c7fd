// ItemFactory: the parent of the level's items; Remove destroys an item's scene object.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "game/app/Element.h"

namespace game {

class PickupItem;

class ItemFactory : public Element {
public:
    engine::SceneObject* Container() const { return _container.Get(); }
    void SetContainer(engine::SceneObject* container) { _container = container; }

    /// Destroys `item`'s scene object (nothing for null).
    void Remove(PickupItem* item);

private:
    engine::Ref<engine::SceneObject> _container;
};

}  // namespace game
