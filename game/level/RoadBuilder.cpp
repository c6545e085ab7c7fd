/*
 * Carries one running position and yaw through the pieces, both in the parent's space, so every
 * child hangs directly on the parent and not on the piece before it.
 */
#include "game/level/RoadBuilder.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"

namespace game {

void RoadBuilder::Build(engine::SceneObject& parent, const std::vector<engine::RoadPiece>& pieces,
                        std::shared_ptr<engine::Material> material, engine::Vector3* endPosition,
                        float* endYawDegrees) {
    engine::Vector3 position{0, 0, 0};
    float yaw = 0;
    for (size_t i = 0; i < pieces.size(); ++i) {
        engine::SceneObject* piece = parent.CreateChild("Road" + std::to_string(i));
        piece->SetLocalPosition(position);
        piece->SetLocalEulerAngles({0, yaw, 0});
        auto* renderer = piece->AddComponent<engine::MeshRenderer>();
        renderer->SetMesh(engine::MeshFactory::Road(pieces[i]));
        renderer->SetSharedMaterial(material);

        engine::Vector3 localEnd;
        float turn = 0;
        engine::MeshFactory::RoadEnd(pieces[i], localEnd, turn);
        // The end is in the piece's own frame, so it is rotated by the yaw the piece started with;
        // adding the turn first would misplace the next joint.
        position += engine::QuaternionFromEuler({0, yaw, 0}) * localEnd;
        yaw += turn;
    }
    if (endPosition) *endPosition = position;
    // The yaw is a plain sum, never wrapped: four 90 degree turns report 360.
    if (endYawDegrees) *endYawDegrees = yaw;
}

}  // namespace game
