// PropMeshes: the meshes of the level props built from boxes merged into one mesh each: a gate's
// frame (two posts and a top bar around an opening) and the seven-segment digits a door counts
// down with. One mesh per shape keeps a whole frame flashing as one renderer.
#pragma once

#include <memory>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace game {

class PropMeshes {
public:
    /// Adds an axis-aligned box of `size` centred at `center` to `mesh` (flat faces).
    static void AppendBox(engine::Mesh& mesh, const engine::Vector3& center,
                          const engine::Vector3& size);

    /// Posts of `bar` × `bar` section on both sides of an opening `width` wide and `height` high,
    /// joined by a bar over it; the opening's bottom centre is the origin, the frame `depth` deep.
    static std::shared_ptr<engine::Mesh> Frame(float width, float height, float bar, float depth);

    /// The digit 0..9 as seven segments in the XY plane, `height` tall and `depth` thick, centred
    /// on the origin; readable looking along +Z (as the body rolling down the road sees it). Other
    /// values: empty.
    static std::shared_ptr<engine::Mesh> Digit(int digit, float height, float depth);
};

}  // namespace game
