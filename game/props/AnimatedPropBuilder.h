// AnimatedPropBuilder: the level props that move on their own, built from a level file's lists
// under a background's root (see docs/levels.md):
//   "PulsingPlatforms/PulsingPlatform{i}"  a solid slab with PlatformResize;
//   "Waterfalls/Waterfall{i}"              Waterfall with "Spout", "Pool", "PivotTop/PivotBottom/
//                                          Water", "EffectDrop" and "EffectHit";
//   "Spinners/Spinner{i}"                  a kinematic "Rotor" (PhysicsAnimation, run while seen by
//                                          ControlAnimationByCameraVisible) with solid "Arm{k}"s;
//   "Stoppers/Stopper{i}"                  a solid barrier with Stopper (home screen only).
// Every solid part also collides with the soft body.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "game/level/LevelFile.h"

namespace engine {
class SceneObject;
}

namespace game {

/// Platforms without a colour of their own take a lighter `roadColour`.
void BuildPulsingPlatforms(engine::SceneObject& root,
                           const std::vector<LevelPulsingPlatform>& platforms,
                           const engine::Color& roadColour);
void BuildWaterfalls(engine::SceneObject& root, const std::vector<LevelWaterfall>& waterfalls);
void BuildSpinners(engine::SceneObject& root, const std::vector<LevelSpinner>& spinners);
void BuildStoppers(engine::SceneObject& root, const std::vector<LevelStopper>& stoppers);

}  // namespace game
