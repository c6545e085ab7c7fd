// WorldBuilder: the world around a level's road, so nothing hovers in empty sky: water (or rolling
// terrain) some metres below the road, tapered pillars under the road and under every solid prop
// that does not stand on it, soft islands at their feet, and far hills and clouds for depth.
// Everything is batched into two meshes built once per level file: the water, its horizon and the
// clouds, unlit so that they fade exactly into the sky's colour, and the land (pillars, islands,
// terrain, far hills), lit. Both carry vertex colours and cast no shadows: two draws for the world.
#pragma once

#include <memory>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace engine {
class SceneObject;
}

namespace game {

struct LevelFile;

class WorldBuilder {
public:
    struct Meshes {
        std::shared_ptr<engine::Mesh> water;  // unlit: water and clouds
        std::shared_ptr<engine::Mesh> land;   // lit
    };

    /// The world's meshes for `file`, whose sky shows `sky`; in the background's space.
    static Meshes Build(const LevelFile& file, const engine::Color& sky);
    /// Adds "World" with its "Water" and "Land" renderers under the background root.
    static void Add(engine::SceneObject& root, const Meshes& meshes);
    /// The sky colour the game shows for `file` as level `levelIndex` (0 the first).
    static engine::Color SkyColour(const LevelFile& file, int levelIndex);
};

}  // namespace game
