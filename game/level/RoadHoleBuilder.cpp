/*
 * Turns one hole piece into two results that have to line up: Mesh gives the visible road with its
 * pit, Build the collider and guide. Both take the radius and depth from the same piece. Build
 * measures heights from the pit's floor, where its holder stands.
 */
#include "game/level/RoadHoleBuilder.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/softbody/SoftBodyCollider.h"
#include "engine/render/ParticleSystem.h"
#include "game/level/Level.h"
#include "game/level/LevelFile.h"

namespace game {

engine::RoadHole RoadHoleBuilder::HoleOf(const LevelRoadPiece& piece) {
    engine::RoadHole hole;
    hole.radius = piece.radius;
    hole.depth = piece.depth;
    return hole;
}

std::shared_ptr<engine::Mesh> RoadHoleBuilder::Mesh(const engine::RoadPiece& road,
                                                    const LevelRoadPiece& piece) {
    // A copy, so the caller's profile keeps its own kind; the hole is cut into a straight whatever
    // kind came in.
    engine::RoadPiece straight = road;
    straight.kind = engine::RoadPiece::Kind::Straight;
    engine::RoadHole hole = HoleOf(piece);
    hole.floorColor = road.surfaceColor * 0.18f;
    // Set after the scaling, so the floor is opaque whatever alpha the product left.
    hole.floorColor.a = 1;
    return engine::RoadHoleMesh::Build(straight, hole);
}

void RoadHoleBuilder::Build(engine::SceneObject& root, const engine::Vector3& floor,
                            float yawDegrees, const LevelRoadPiece& piece) {
    engine::SceneObject* holder = root.CreateChild("Hole");
    holder->SetLocalPosition(floor);
    holder->SetLocalEulerAngles({0, yawDegrees, 0});
    // The floor: the body's particles touch its top (the soft-body contacts decide the end).
    engine::SceneObject* trigger = holder->CreateChild("HoleTrigger");
    // Lowered by half its height: the 0.2 box spans -0.2 to 0, its top level with the holder.
    trigger->SetLocalPosition({0, -TRIGGER_HEIGHT * 0.5f, 0});
    const float across = piece.radius * 2;
    auto* box = trigger->AddComponent<engine::BoxCollider>();
    box->SetSize({across, TRIGGER_HEIGHT, across});
    trigger->AddComponent<engine::SoftBodyCollider>()->thickness = Level::ROAD_COLLIDER_THICKNESS;
    // The depth lifts the guide from floor to surface first: a 1.5 deep pit puts it 3.5 above the
    // floor.
    AddArrowGuide(*holder, piece.depth + ARROW_HEIGHT);
}

void RoadHoleBuilder::AddArrowGuide(engine::SceneObject& holder, float height) {
    engine::SceneObject* arrow = holder.CreateChild("ArrowGuide");
    arrow->SetLocalPosition({0, height, 0});
    arrow->SetLocalEulerAngles({90, 0, 0});  // emit along -Y: pointing into the hole
    auto* ps = arrow->AddComponent<engine::ParticleSystem>();
    // At 6 a second living 1.2 s, about 7 particles are alive at once, well under the cap of 16.
    ps->settings.rateOverTime = 6;
    ps->settings.startLifetime = 1.2f;
    ps->settings.startSpeed = 1.4f;
    ps->settings.startSize = 0.35f;
    ps->settings.startColor = {1.0f, 0.85f, 0.2f, 1};
    ps->settings.endColor = {1, 1, 1, 0};
    ps->settings.shapeRadius = 0.25f;
    ps->settings.shapeAngle = 5;
    ps->settings.maxParticles = 16;
    ps->settings.additive = true;
}

}  // namespace game
