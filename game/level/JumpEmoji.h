// JumpEmoji: the effect the player shows on a hop: a short burst of bright magenta puffs that
// rise a little and fade out. It plays at double speed (Player.ShowEmoji), so a burst lasts
// LIFETIME / 2 seconds of game time.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Prefab.h"

namespace game {

class JumpEmoji {
public:
    static constexpr const char* NAME = "JumpEmoji";
    static constexpr engine::Color COLOR{1.0f, 0.2f, 0.85f, 1};
    static constexpr float LIFETIME = 2.0f;  // seconds of the effect's own time
    static constexpr int COUNT = 10;         // puffs per burst

    /// A template of one object named NAME with a ParticleSystem that plays only when asked.
    static engine::Prefab Template();
};

}  // namespace game
