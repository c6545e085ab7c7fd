// ObjectPoolTemplate: one entry of the object pool, as the scene builder sets it.
#pragma once

#include <string>

#include "engine/core/Prefab.h"

namespace game {

struct ObjectPoolTemplate {
    std::string name;        // a label for the entry; lookups do not use it
    engine::Prefab source;   // what is copied; source.name is the entry's key
    int amountToBuffer = 0;  // copies made at start-up; 0 or less: the pool's default
};

}  // namespace game
