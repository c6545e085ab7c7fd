// BulletPack: a pack of bullets that sits as placed. Any trigger contact collects it and it leaves
// the level; when destroyed it paints its mesh's outline yellow.
#pragma once

#include "game/props/PickupItem.h"

namespace game {

class BulletPack : public PickupItem {
public:
    /// Kills its tweens, renderer off, object deactivated.
    void StopAnimation() override;
    void Get(engine::Collider& other) override;
    /// Every shared material of its mesh renderer gets "_OutlineColorVertex" = yellow.
    void OnDestroy() override;
};

}  // namespace game
