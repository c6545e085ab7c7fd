// Index: shared helpers -- pulsing platforms -- waterfalls (water sheet mesh, effects) -- spinners
// (merged rotor mesh) -- stoppers.
#include "game/props/AnimatedPropBuilder.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/softbody/SoftBodyCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/level/Level.h"
#include "game/props/ControlAnimationByCameraVisible.h"
#include "game/props/PhysicsAnimation.h"
#include "game/props/PlatformResize.h"
#include "game/props/Stopper.h"
#include "game/props/Waterfall.h"

namespace game {
namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vector3;

constexpr float kGravity = 9.81f;  // m/s², what the particles' gravity modifier multiplies

SceneObject* Place(SceneObject& parent, const std::string& name, const Vector3& position,
                   const Vector3& rotation) {
    SceneObject* o = parent.CreateChild(name);
    o->SetLocalPosition(position);
    o->SetLocalEulerAngles(rotation);
    return o;
}

// A box the soft body collides with, as the level's walls are.
void Solid(SceneObject& o, const Vector3& size) {
    auto* box = o.AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    o.AddComponent<engine::SoftBodyCollider>()->thickness = Level::ROAD_COLLIDER_THICKNESS;
}

// ---------------------------------------------------------------------------------------------
// Pulsing platforms

void BuildPulsingPlatform(SceneObject& parent, size_t index, const LevelPulsingPlatform& p,
                          const Color& roadColour) {
    SceneObject* o = Place(parent, fmt::format("PulsingPlatform{}", index), p.position, p.rotation);
    // The road's colour, a little lighter, so the moving piece reads apart from the road.
    const Color road = roadColour * 0.7f + Color::White() * 0.3f;
    engine::MeshRenderer::Add(*o, engine::MeshFactory::Box(p.size),
                              engine::Material::Lit(p.colour.value_or(road)));
    Solid(*o, p.size);
    o->AddComponent<PlatformResize>()->SetDelay(p.delay);
}

// ---------------------------------------------------------------------------------------------
// Waterfalls

constexpr Color kWaterLight{0.72f, 0.9f, 1.0f, 0.8f};
constexpr Color kWaterDeep{0.12f, 0.45f, 0.92f, 0.7f};
constexpr Color kFoam{0.95f, 0.98f, 1.0f, 0.85f};
constexpr float kSheetThickness = 0.04f;  // metres between the two faces

// The falling water in the bottom pivot's frame: from z = -height (the top) to 0 (where it
// lands), `width` across X, two faces (towards -Y and +Y). Vertical streaks of light and deep
// blue, turning to foam near the bottom, drawn with vertex colours.
std::shared_ptr<engine::Mesh> WaterSheet(float width, float height) {
    auto mesh = std::make_shared<engine::Mesh>("Water Sheet");
    const int columns = std::clamp(static_cast<int>(std::lround(width / 0.12f)), 4, 64);
    const float rows[] = {0.0f, 0.8f, 1.0f};  // fractions of the way down
    for (float side : {-1.0f, 1.0f}) {
        const auto first = static_cast<uint32_t>(mesh->positions.size());
        for (float f : rows) {
            for (int c = 0; c <= columns; ++c) {
                const float x = width * (float(c) / float(columns) - 0.5f);
                mesh->positions.push_back({x, side * kSheetThickness * 0.5f, height * (f - 1)});
                mesh->normals.push_back({0, side, 0});
                mesh->uvs.push_back({float(c) / float(columns), f});
                const Color streak = c % 2 == 0 ? kWaterLight : kWaterDeep;
                mesh->colors.push_back(f < 0.9f ? streak : kFoam);
            }
        }
        const auto stride = static_cast<uint32_t>(columns + 1);
        for (uint32_t r = 0; r + 1 < std::size(rows); ++r) {
            for (uint32_t c = 0; c < uint32_t(columns); ++c) {
                const uint32_t a = first + r * stride + c, b = a + 1, d = a + stride, e = d + 1;
                // cross(+X, +Z) is -Y: this order faces -Y; the other face is wound the other way.
                if (side < 0)
                    mesh->indices.insert(mesh->indices.end(), {a, b, d, b, e, d});
                else
                    mesh->indices.insert(mesh->indices.end(), {a, d, b, b, d, e});
            }
        }
    }
    mesh->RecalculateBounds();
    return mesh;
}

// Drops that fall along the water from the top: emitted across its width, downwards (the
// object's +Z points down), pulled by gravity for about as long as the fall takes.
engine::ParticleSystem* DropEffect(SceneObject& waterfall, float width, float height) {
    SceneObject* o = waterfall.CreateChild("EffectDrop");
    o->SetLocalPosition({0, height, -kSheetThickness});
    o->SetLocalEulerAngles({90, 0, 0});
    auto* ps = o->AddComponent<engine::ParticleSystem>();
    engine::ParticleSettings& s = ps->settings;
    const float speed = 1.5f;
    s.playOnAwake = false;
    s.shape = engine::ParticleShape::Box;
    s.shapeBoxSize = {width * 0.9f, 0.05f, 0.05f};
    s.startSpeed = speed;
    s.gravityModifier = 1;
    // The time to fall `height` from `speed`: height = speed t + g t² / 2.
    s.startLifetime = (-speed + std::sqrt(speed * speed + 2 * kGravity * height)) / kGravity;
    s.startSize = 0.11f;
    s.endSizeMultiplier = 1.6f;
    s.startColor = {0.85f, 0.95f, 1.0f, 0.95f};
    s.endColor = {1, 1, 1, 0.35f};
    s.rateOverTime = 28 * width;
    s.maxParticles = static_cast<int>(s.rateOverTime * s.startLifetime * 1.5f) + 8;
    s.simulationSpace = engine::SimulationSpace::World;
    return ps;
}

// The splash where the water lands: a spray thrown up and out that widens and fades.
engine::ParticleSystem* HitEffect(SceneObject& waterfall, float width) {
    SceneObject* o = waterfall.CreateChild("EffectHit");
    o->SetLocalPosition({0, 0.05f, 0});
    o->SetLocalEulerAngles({-90, 0, 0});  // +Z up
    auto* ps = o->AddComponent<engine::ParticleSystem>();
    engine::ParticleSettings& s = ps->settings;
    s.playOnAwake = false;
    s.shape = engine::ParticleShape::Cone;
    s.shapeRadius = width * 0.4f;
    s.shapeAngle = 40;
    s.startSpeed = 2.2f;
    s.gravityModifier = 0.7f;
    s.startLifetime = 0.55f;
    s.startSize = 0.22f;
    s.endSizeMultiplier = 1.8f;
    s.startColor = {0.92f, 0.97f, 1.0f, 0.9f};
    s.endColor = {1, 1, 1, 0};
    s.rateOverTime = 36 * std::max(width, 0.5f);
    s.maxParticles = static_cast<int>(s.rateOverTime * s.startLifetime * 1.5f) + 8;
    s.simulationSpace = engine::SimulationSpace::World;
    return ps;
}

void BuildWaterfall(SceneObject& parent, size_t index, const LevelWaterfall& w) {
    SceneObject* o = Place(parent, fmt::format("Waterfall{}", index), w.position, w.rotation);

    // The ledge the water pours from and the pool it lands in stay when the water stops.
    SceneObject* spout = o->CreateChild("Spout");
    spout->SetLocalPosition({0, w.height + 0.1f, 0.2f});
    engine::MeshRenderer::Add(*spout, engine::MeshFactory::Box({w.width + 0.4f, 0.2f, 0.6f}),
                              engine::Material::Lit({0.5f, 0.55f, 0.68f}));
    SceneObject* pool = o->CreateChild("Pool");
    pool->SetLocalPosition({0, 0.01f, 0});
    engine::MeshRenderer::Add(*pool, engine::MeshFactory::Cylinder(w.width * 0.75f, 0.02f),
                              engine::Material::Lit({0.2f, 0.5f, 0.92f}));

    // The pivots' +Z points down: the top pivot sits at the spout, the bottom one where the water
    // lands, and the water hangs between them.
    SceneObject* top = o->CreateChild("PivotTop");
    top->SetLocalPosition({0, w.height, 0});
    top->SetLocalEulerAngles({90, 0, 0});
    SceneObject* bottom = top->CreateChild("PivotBottom");
    bottom->SetLocalPosition({0, 0, w.height});
    SceneObject* water = bottom->CreateChild("Water");
    auto material = std::make_shared<engine::Material>(engine::ShaderKind::Unlit, "Water");
    material->transparent = true;
    engine::MeshRenderer::Add(*water, WaterSheet(w.width, w.height), material)
        ->SetCastShadows(false);

    auto* waterfall = o->AddComponent<Waterfall>();
    waterfall->SetPivots(top, bottom);
    waterfall->SetEffects(DropEffect(*o, w.width, w.height), HitEffect(*o, w.width));
    Waterfall::Settings s;
    s.startDelay = w.startDelay;
    s.loop = w.loop;
    s.duration = w.duration;
    s.isRotation = w.rotate;
    s.rangeRotationY = w.rotationRangeY;
    s.isMove = w.move;
    s.rangeMoveX = w.moveRangeX;
    waterfall->SetSettings(s);
}

// ---------------------------------------------------------------------------------------------
// Spinners

constexpr float kArmThickness = 0.22f;  // metres, in the plane of the turn
constexpr float kArmDepth = 0.4f;       // metres, along the axis

// Adds `part`, turned by `rotation` and moved by `offset`, in `colour`.
void Merge(engine::Mesh& into, const engine::Mesh& part, const engine::Quaternion& rotation,
           const Vector3& offset, const Color& colour) {
    const auto base = static_cast<uint32_t>(into.positions.size());
    for (const Vector3& p : part.positions)
        into.positions.push_back(offset + rotation * p);
    for (const Vector3& n : part.normals)
        into.normals.push_back(rotation * n);
    into.colors.insert(into.colors.end(), part.positions.size(), colour);
    for (uint32_t i : part.indices)
        into.indices.push_back(base + i);
}

// The direction of arm `k` of `arms` in the plane of the turn (local XY).
Vector3 ArmDirection(int k, int arms) {
    const float a = 2 * 3.14159265f * float(k) / float(arms);
    return {std::cos(a), std::sin(a), 0};
}

engine::Quaternion ArmRotation(int k, int arms) {
    return engine::QuaternionFromEuler({0, 0, 360.0f * float(k) / float(arms)});
}

// Hub and arms as one mesh, so that the rotor's one renderer (and its visibility) covers it all.
std::shared_ptr<engine::Mesh> RotorMesh(const LevelSpinner& s) {
    auto mesh = std::make_shared<engine::Mesh>("Spinner Rotor");
    const float half = s.length * 0.5f;
    const auto arm = engine::MeshFactory::Box({half, kArmThickness, kArmDepth});
    for (int k = 0; k < s.arms; ++k)
        Merge(*mesh, *arm, ArmRotation(k, s.arms), ArmDirection(k, s.arms) * (half * 0.5f),
              s.colour);
    const auto hub = engine::MeshFactory::Cylinder(kArmThickness * 1.2f, kArmDepth + 0.12f);
    Merge(*mesh, *hub, engine::QuaternionFromEuler({90, 0, 0}), {0, 0, 0}, Color::White());
    mesh->RecalculateBounds();
    return mesh;
}

void BuildSpinner(SceneObject& parent, size_t index, const LevelSpinner& s) {
    SceneObject* o = Place(parent, fmt::format("Spinner{}", index), s.position, s.rotation);
    SceneObject* rotor = o->CreateChild("Rotor");
    engine::MeshRenderer::Add(
        *rotor, RotorMesh(s),
        engine::Material::Lit(Color::White()));  // the colours are in the vertices
    auto* body = rotor->AddComponent<engine::RigidBody>();
    body->SetKinematic(true);
    body->SetUseGravity(false);
    const float half = s.length * 0.5f;
    for (int k = 0; k < s.arms; ++k) {
        SceneObject* arm = rotor->CreateChild(fmt::format("Arm{}", k));
        arm->SetLocalPosition(ArmDirection(k, s.arms) * (half * 0.5f));
        arm->SetLocalRotation(ArmRotation(k, s.arms));
        Solid(*arm, {half, kArmThickness, kArmDepth});
    }
    auto* animation = rotor->AddComponent<PhysicsAnimation>();
    animation->SetRigidbody(body);
    animation->SetSpeed(s.speed);
    rotor->AddComponent<ControlAnimationByCameraVisible>()->target = rotor;
}

// ---------------------------------------------------------------------------------------------
// Stoppers

void BuildStopper(SceneObject& parent, size_t index, const LevelStopper& s) {
    SceneObject* o = Place(parent, fmt::format("Stopper{}", index), s.position, s.rotation);
    engine::MeshRenderer::Add(*o, engine::MeshFactory::Box(s.size),
                              engine::Material::Lit(s.colour));
    Solid(*o, s.size);
    o->AddComponent<Stopper>();
}

}  // namespace

void BuildPulsingPlatforms(SceneObject& root, const std::vector<LevelPulsingPlatform>& platforms,
                           const Color& roadColour) {
    if (platforms.empty()) return;
    SceneObject* holder = root.CreateChild("PulsingPlatforms");
    for (size_t i = 0; i < platforms.size(); ++i)
        BuildPulsingPlatform(*holder, i, platforms[i], roadColour);
}

void BuildWaterfalls(SceneObject& root, const std::vector<LevelWaterfall>& waterfalls) {
    if (waterfalls.empty()) return;
    SceneObject* holder = root.CreateChild("Waterfalls");
    for (size_t i = 0; i < waterfalls.size(); ++i)
        BuildWaterfall(*holder, i, waterfalls[i]);
}

void BuildSpinners(SceneObject& root, const std::vector<LevelSpinner>& spinners) {
    if (spinners.empty()) return;
    SceneObject* holder = root.CreateChild("Spinners");
    for (size_t i = 0; i < spinners.size(); ++i)
        BuildSpinner(*holder, i, spinners[i]);
}

void BuildStoppers(SceneObject& root, const std::vector<LevelStopper>& stoppers) {
    if (stoppers.empty()) return;
    SceneObject* holder = root.CreateChild("Stoppers");
    for (size_t i = 0; i < stoppers.size(); ++i)
        BuildStopper(*holder, i, stoppers[i]);
}

}  // namespace game
