// SpawnData: a template and where to place its instance.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Prefab.h"

namespace game {

struct SpawnData {
    engine::Prefab source;              // the template to instantiate
    engine::Vector3 position{0, 0, 0};  // world position of the instance, metres
    engine::Vector3 rotation{0, 0, 0};  // Euler angles, degrees (x, y, z)
    float scale = 1;                    // uniform scale (not applied to backgrounds)
};

}  // namespace game
