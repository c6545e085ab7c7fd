// GateBuilder: the level file's gates as scene objects under "Gates": each "Gate{i}" carries an
// Obstacle with its frame ("Frame", blinking), its "ColliderPass" trigger filling the opening, its
// guide particles ("Guide"), its burst outline ("ExplodeLine") and its own force zones
// ("ForceZone{j}", inactive until the gate starts).
#pragma once

#include <vector>

#include "game/level/LevelFile.h"

namespace engine {
class SceneObject;
}

namespace game {

class GateBuilder {
public:
    static constexpr float FRAME_BAR = 0.22f;       // metres, the posts' and bar's section
    static constexpr float BURST_GROWTH = 1.6f;     // metres the outline grows by on each side pair
    static constexpr float BURST_THICKNESS = 0.5f;  // metres, the outline at the burst's start

    static void BuildGates(engine::SceneObject& root, const std::vector<LevelGate>& gates);
};

}  // namespace game
