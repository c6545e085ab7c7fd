// RoadHoleBuilder: the level's hole as an opening in the road: the mesh of a `hole` road piece
// (engine RoadHoleMesh) and the `Hole` object placed at its pit: `HoleTrigger` (a solid box whose
// top is the pit's floor; the body touching it wins the play) and `ArrowGuide` (a particle effect
// above the opening, pointing down into it).
#pragma once

#include <memory>

#include "engine/core/Math.h"
#include "engine/render/RoadHoleMesh.h"

namespace engine {
class Mesh;
class SceneObject;
}  // namespace engine

namespace game {

struct LevelRoadPiece;

class RoadHoleBuilder {
public:
    static constexpr float TRIGGER_HEIGHT = 0.2f;  // the HoleTrigger box, m (its top the floor)
    static constexpr float ARROW_HEIGHT = 2.0f;    // the ArrowGuide above the surface, m

    /// The opening and pit of a `hole` piece.
    static engine::RoadHole HoleOf(const LevelRoadPiece& piece);
    /// The mesh of a `hole` piece with the road profile `road`, from the piece's start.
    static std::shared_ptr<engine::Mesh> Mesh(const engine::RoadPiece& road,
                                              const LevelRoadPiece& piece);
    /// Builds `Hole` under `root` with its floor centre at `floor` (background space) and the
    /// road's heading `yawDegrees`.
    static void Build(engine::SceneObject& root, const engine::Vector3& floor, float yawDegrees,
                      const LevelRoadPiece& piece);
    /// The down-pointing guide of a hole, `height` above `holder`'s origin.
    static void AddArrowGuide(engine::SceneObject& holder, float height);
};

}  // namespace game
