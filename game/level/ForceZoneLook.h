// ForceZoneLook: shows a force zone as moving air: white streaks along a directional zone's push,
// bursting out of (or drawn into) a radial zone's centre, circling a vortex's axis. Faster and
// denser the stronger the zone. One plain particle system per zone (child "Flow"), so the streaks
// share the frame's one particle draw; it plays while the zone is active.
#pragma once

namespace engine {
class SceneObject;
}

namespace game {

struct LevelForceZone;

class ForceZoneLook {
public:
    /// Adds the "Flow" child to the zone's object `zone` (placed and turned like the zone).
    static void Add(engine::SceneObject& zone, const LevelForceZone& z);
};

}  // namespace game
