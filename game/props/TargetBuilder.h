// TargetBuilder: builds a level's shooting targets under "Targets". A block target is a stack of
// light dynamic boxes "Block{i}_{j}"; a board target is a static panel "Board{i}" with a bullseye
// on its face, standing on a post "Post{i}". Every box and panel carries a ShotTarget, so the
// cannon aims at them, and a soft-body collider, so the body meets them too.
#pragma once

#include <vector>

#include "game/level/LevelFile.h"

namespace engine {
class SceneObject;
}

namespace game {

inline constexpr float TARGET_BLOCK_MASS = 4;  // kilograms per box

/// Builds every target of `targets` under a new child "Targets" of `root`.
void BuildTargets(engine::SceneObject& root, const std::vector<LevelTarget>& targets);

}  // namespace game
