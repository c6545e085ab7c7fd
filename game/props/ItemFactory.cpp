#include "game/props/ItemFactory.h"

#include "engine/core/Scene.h"
#include "game/props/PickupItem.h"

namespace game {

void ItemFactory::Remove(PickupItem* item) {
    if (item) GetScene().Destroy(&item->Owner());
}

}  // namespace game
