// JumpEmoji: the effect the player shows on a hop: a smiling yellow face (a textured particle)
// that pops up, grows a little, drifts upwards and fades out, with a ring of small warm sparks
// around it. It plays at double speed (Player.ShowEmoji), so it lasts LIFETIME / 2 seconds of
// game time.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Prefab.h"

namespace game {

class JumpEmoji {
public:
    static constexpr const char* NAME = "JumpEmoji";
    static constexpr float LIFETIME = 2.0f;    // seconds of the effect's own time
    static constexpr float FACE_SIZE = 0.85f;  // world units at the start
    static constexpr int SPARKS = 8;           // sparks per hop

    /// A template of one object named NAME with the face's ParticleSystem and a child with the
    /// sparks'; both play only when asked. The face texture is drawn once per template.
    static engine::Prefab Template();
};

}  // namespace game
