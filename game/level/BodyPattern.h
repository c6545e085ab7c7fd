// BodyPattern: the soft spots on the player's body, painted into a sphere mesh's vertex colours
// so they move with the particles and show the body rolling. Each spot is a lighter shade of the
// body colour; the colours are factors on the material's base colour (which stays the template
// colour), so a plain-white factor is the body colour itself.
#pragma once

#include "engine/core/Math.h"

namespace engine {
class Mesh;
}

namespace game {

class BodyPattern {
public:
    static constexpr int SPOTS = 6;
    static constexpr float SPOT_INNER = 0.32f;  // radians from a spot's centre at full shade
    static constexpr float SPOT_OUTER = 0.5f;   // radians where it has faded into the body
    static constexpr float LIGHTEN = 0.55f;     // share of white in a spot's shade

    /// Fills `mesh.colors` (one per position, positions taken about the mesh's origin) with the
    /// factor that turns `base` into the pattern's shade at each vertex.
    static void Paint(engine::Mesh& mesh, const engine::Color& base);
    /// The lighter shade at the heart of a spot on a body of colour `base`.
    static engine::Color SpotColor(const engine::Color& base);
};

}  // namespace game
