/*
 * Turns each gate record into a small object tree and hands its Obstacle the pieces it will drive:
 * blinker, guide, outline and force zones. The trigger is the one piece not handed over. Children
 * are placed in gate space, so the gate's position and rotation carry them all. One FrameLooks
 * lives through a whole build, letting later gates reuse the material and meshes of earlier ones.
 */
#include "game/props/GateBuilder.h"

#include <memory>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/softbody/BlinkHighlighter.h"
#include "engine/physics/softbody/ForceZone.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ShapeRenderer.h"
#include "game/level/LevelLoader.h"
#include "game/props/Obstacle.h"
#include "game/props/PropMeshes.h"

namespace game {

namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vector3;

const Color kFrameColor = Color::Rgb8(40, 200, 110);
const Color kGuideColor = Color::Rgb8(120, 255, 170);

// The frames' material and meshes, shared by the gates of one level so that they draw together (a
// blink gives its frame a copy of its own).
struct FrameLooks {
    std::shared_ptr<engine::Material> material;
    std::vector<std::pair<engine::Vector2, std::shared_ptr<engine::Mesh>>> meshes;  // by size

    // Returns the frame mesh for this size, building it on first request. Sizes are compared
    // exactly: two gates of 3 by 2.5 share one mesh, while a gate 3.01 wide gets its own.
    std::shared_ptr<engine::Mesh> Mesh(float width, float height) {
        for (const auto& [size, mesh] : meshes)
            if (size == engine::Vector2(width, height)) return mesh;
        return meshes
            .emplace_back(
                engine::Vector2(width, height),
                PropMeshes::Frame(width, height, GateBuilder::FRAME_BAR, GateBuilder::FRAME_BAR))
            .second;
    }
};

engine::BlinkHighlighter* AddFrame(SceneObject& gate, const LevelGate& g, FrameLooks& looks) {
    SceneObject* frame = gate.CreateChild("Frame");
    auto* renderer = frame->AddComponent<engine::MeshRenderer>();
    renderer->SetMesh(looks.Mesh(g.width, g.height));
    // BuildGates must have filled in the material before the first frame is added.
    renderer->SetSharedMaterial(looks.material);
    auto* blinker = frame->AddComponent<engine::BlinkHighlighter>();
    blinker->highlight = Color::White();
    blinker->duration = 0.35f;
    return blinker;
}

// Soft green sparks rising through the opening: where to pass.
engine::ParticleSystem* AddGuide(SceneObject& gate, const LevelGate& g) {
    SceneObject* guide = gate.CreateChild("Guide");
    guide->SetLocalEulerAngles({-90, 0, 0});  // the emission axis points up
    auto* ps = guide->AddComponent<engine::ParticleSystem>();
    ps->settings.shape = engine::ParticleShape::Box;
    // The box spans 90% of the opening, 2.7 m for a 3 m gate, to keep the sparks off the posts.
    // After the turn above, its 0.3 side lies along the gate's depth and its 0.05 side stands
    // upright.
    ps->settings.shapeBoxSize = {g.width * 0.9f, 0.3f, 0.05f};
    // Ten sparks a second living 1.6 s make about 16 alive at once, below the cap of 24, so the
    // cap does not interrupt the stream. At speed 1.1 each climbs about 1.76 m.
    ps->settings.rateOverTime = 10;
    ps->settings.startLifetime = 1.6f;
    ps->settings.startSpeed = 1.1f;
    ps->settings.startSize = 0.16f;
    ps->settings.startColor = kGuideColor;
    ps->settings.endColor = {1, 1, 1, 0};
    ps->settings.endSizeMultiplier = 0.4f;
    ps->settings.maxParticles = 24;
    ps->settings.additive = true;
    return ps;
}

engine::RectangleShape* AddExplodeLine(SceneObject& gate, const LevelGate& g) {
    SceneObject* o = gate.CreateChild("ExplodeLine");
    // The gate's origin is at the foot of the opening, so a shape centred on itself rises by half
    // the height: 1.25 m for a gate 2.5 m high.
    o->SetLocalPosition({0, g.height * 0.5f, 0});
    auto* line = o->AddComponent<engine::RectangleShape>();
    line->width = g.width;
    line->height = g.height;
    line->thickness = GateBuilder::BURST_THICKNESS;
    line->cornerRadius = 0.1f;
    // Alpha starts at 0, so enabling the shape is not enough to show it; the alpha must be raised
    // too.
    line->color = Color::Rgb8(0, 211, 78, 0);
    line->SetEnabled(false);  // shown by the burst
    return line;
}

}  // namespace

void GateBuilder::BuildGates(SceneObject& root, const std::vector<LevelGate>& gates) {
    if (gates.empty()) return;
    SceneObject* holder = root.CreateChild("Gates");
    FrameLooks looks;
    looks.material = std::make_shared<engine::Material>(engine::ShaderKind::Lit, "Gate");
    looks.material->SetColor("_BaseColor", kFrameColor);
    for (size_t i = 0; i < gates.size(); ++i) {
        const LevelGate& g = gates[i];
        SceneObject* gate = holder->CreateChild(fmt::format("Gate{}", i));
        gate->SetLocalPosition(g.position);
        gate->SetLocalEulerAngles(g.rotation);
        auto* obstacle = gate->AddComponent<Obstacle>();
        obstacle->_blinker = AddFrame(*gate, g, looks);
        obstacle->_guide = AddGuide(*gate, g);
        obstacle->_explodeLine = AddExplodeLine(*gate, g);
        obstacle->_explodeLineOriginSize = {g.width, g.height};
        // The growth is the total per axis: a 3 m wide outline ends at 4.6 m, 0.8 m further out on
        // each side.
        obstacle->_explodeLineTargetSize = {g.width + BURST_GROWTH, g.height + BURST_GROWTH};
        // Zones are added in the level file's order, so index j in _forces matches the zone
        // numbered j.
        for (size_t j = 0; j < g.forceZones.size(); ++j)
            obstacle->_forces.emplace_back(LevelLoader::BuildForceZone(*gate, j, g.forceZones[j]));

        SceneObject* pass = gate->CreateChild("ColliderPass");
        pass->SetLocalPosition({0, g.height * 0.5f, 0});
        auto* trigger = pass->AddComponent<engine::BoxCollider>();
        trigger->SetSize({g.width, g.height, 0.4f});
        // As a trigger it reports the body passing through without blocking it.
        trigger->SetTrigger(true);
    }
}

}  // namespace game
