// RoadBuilder: lays road pieces end to end under a parent object, each piece a mesh renderer
// starting where the previous one ended.
#pragma once

#include <memory>
#include <vector>

#include "engine/render/MeshFactory.h"

namespace engine {
class Material;
class SceneObject;
}  // namespace engine

namespace game {

class RoadBuilder {
public:
    /// Adds one child per piece ("Road0", "Road1", ...) to `parent`; returns where the road ends
    /// (local to `parent`) in `endPosition` and its heading in `endYawDegrees`.
    static void Build(engine::SceneObject& parent, const std::vector<engine::RoadPiece>& pieces,
                      std::shared_ptr<engine::Material> material,
                      engine::Vector3* endPosition = nullptr, float* endYawDegrees = nullptr);
};

}  // namespace game
