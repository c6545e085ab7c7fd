/*
 * Builds the trigger from the level's box and hangs the flying craft under it as a child, so the
 * trigger stays in place when the craft leaves. The craft's solid look is merged into one coloured
 * mesh, while whatever moves by itself, the rotors, rope and hook, gets its own object. Those
 * objects are gathered in Parts and given to the component last, once they are in place.
 */
#include "game/props/HelicopterBuilder.h"

#include <memory>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "game/level/LevelFile.h"
#include "game/props/Helicopter.h"

namespace game {
namespace {

using engine::Color;
using engine::Vector3;

// Appends `part`, turned by `rotation` and moved to `at`, in one colour.
void Append(engine::Mesh& into, const engine::Mesh& part, const Vector3& at,
            const engine::Quaternion& rotation, const Color& colour) {
    // Must be read before any vertex is added: the part's indices count from its own first vertex,
    // so with 100 vertices already present its index 0 becomes 100.
    const auto base = static_cast<uint32_t>(into.positions.size());
    for (const Vector3& p : part.positions)
        into.positions.push_back(at + rotation * p);
    // Normals are directions, so they take the turn but not the move.
    for (const Vector3& n : part.normals)
        into.normals.push_back(rotation * n);
    into.uvs.insert(into.uvs.end(), part.uvs.begin(), part.uvs.end());
    // One entry per vertex keeps the colours in step with the positions.
    into.colors.insert(into.colors.end(), part.positions.size(), colour);
    for (uint32_t i : part.indices)
        into.indices.push_back(base + i);
}

void AppendBox(engine::Mesh& into, const Vector3& size, const Vector3& at, const Color& colour,
               const engine::Quaternion& rotation = {1, 0, 0, 0}) {
    Append(into, *engine::MeshFactory::Box(size), at, rotation, colour);
}

// The material is white because the colours are stored in the mesh's vertices. The renderer is
// returned so that the caller can adjust it, as the rotors do with their shadows.
engine::MeshRenderer* Draw(engine::SceneObject& o, std::shared_ptr<engine::Mesh> mesh) {
    return engine::MeshRenderer::Add(o, std::move(mesh), engine::Material::Lit(Color::White()));
}

// The cabin along +Z (a capsule lying down) with its windows, the tail boom and fin, the mast,
// the skids and their struts; the cabin's centre at the origin.
std::shared_ptr<engine::Mesh> Airframe(const Color& colour) {
    auto mesh = std::make_shared<engine::Mesh>("Helicopter Airframe");
    const Color glass{0.28f, 0.42f, 0.62f, 1}, dark{0.22f, 0.22f, 0.27f, 1}, light = Color::White();
    // A quarter turn about X lays the capsule's upright axis along Z.
    const engine::Quaternion lying = engine::QuaternionFromEuler({90, 0, 0});
    Append(*mesh, *engine::MeshFactory::Capsule(0.72f, 2.5f, 40), {0, 0, 0}, lying, colour);
    Append(*mesh, *engine::MeshFactory::Sphere(0.6f, 32, 20), {0, 0.16f, 0.62f}, {1, 0, 0, 0},
           glass);
    AppendBox(*mesh, {0.26f, 0.26f, 2.2f}, {0, 0.18f, -2.1f}, colour);
    AppendBox(*mesh, {0.08f, 0.75f, 0.5f}, {0, 0.5f, -3.05f}, colour);
    AppendBox(*mesh, {0.9f, 0.06f, 0.3f}, {0, 0.22f, -2.95f}, light);
    Append(*mesh, *engine::MeshFactory::Cylinder(0.09f, 0.34f), {0, 0.86f, 0}, {1, 0, 0, 0}, dark);
    // The sign of side mirrors the skid and struts across the craft, including the direction in
    // which the struts lean.
    for (float side : {-1.0f, 1.0f}) {
        AppendBox(*mesh, {0.09f, 0.09f, 2.3f}, {side * 0.62f, -1.0f, 0.05f}, dark);
        for (float z : {-0.55f, 0.6f})
            AppendBox(*mesh, {0.07f, 0.42f, 0.07f}, {side * 0.5f, -0.8f, z}, dark,
                      engine::QuaternionFromEuler({0, 0, side * -20.0f}));
    }
    AppendBox(*mesh, {0.3f, 0.14f, 0.3f}, {0, -0.72f, 0}, dark);  // the winch
    mesh->RecalculateBounds();
    mesh->MarkChanged();
    return mesh;
}

// Four blades and a hub, turning about +Y.
std::shared_ptr<engine::Mesh> RotorMesh() {
    auto mesh = std::make_shared<engine::Mesh>("Helicopter Rotor");
    const Color blade{0.95f, 0.95f, 0.97f, 1}, hub{0.22f, 0.22f, 0.27f, 1};
    // Each box runs through the hub and forms two opposite blades, so two boxes at right angles
    // make four.
    for (float yaw : {0.0f, 90.0f})
        AppendBox(*mesh, {3.7f, 0.06f, 0.24f}, {0, 0, 0}, blade,
                  engine::QuaternionFromEuler({0, yaw, 0}));
    Append(*mesh, *engine::MeshFactory::Cylinder(0.2f, 0.14f), {0, 0.03f, 0}, {1, 0, 0, 0}, hub);
    mesh->RecalculateBounds();
    mesh->MarkChanged();
    return mesh;
}

std::shared_ptr<engine::Mesh> TailRotorMesh() {
    auto mesh = std::make_shared<engine::Mesh>("Helicopter Tail Rotor");
    const Color blade{0.95f, 0.95f, 0.97f, 1};
    // Turned about X, the axis on which Helicopter spins this rotor, so the blades stay in one
    // plane.
    for (float roll : {0.0f, 90.0f})
        AppendBox(*mesh, {0.05f, 0.8f, 0.12f}, {0, 0, 0}, blade,
                  engine::QuaternionFromEuler({roll, 0, 0}));
    mesh->RecalculateBounds();
    mesh->MarkChanged();
    return mesh;
}

}  // namespace

void HelicopterBuilder::Build(engine::SceneObject& root, const LevelBox& box) {
    engine::SceneObject* heli = root.CreateChild("Helicopter");
    heli->SetLocalPosition(box.position);
    heli->SetLocalEulerAngles(box.rotation);
    auto* trigger = heli->AddComponent<engine::BoxCollider>();
    trigger->SetSize(box.size);
    trigger->SetTrigger(true);

    Helicopter::Parts parts;
    parts.craft = heli->CreateChild("HelicopterBody");
    // The box is centred on the trigger's origin, so half its height reaches its top and
    // HOVER_HEIGHT counts from there. A box 2 m high puts the craft at 1 + HOVER_HEIGHT.
    parts.craft->SetLocalPosition({0, box.size.y * 0.5f + HOVER_HEIGHT, 0});
    Draw(*parts.craft, Airframe(box.colour));
    parts.rotor = parts.craft->CreateChild("Rotor");
    // The mast ends at 0.86 + 0.17 = 1.03 and the hub's underside lies at 1.05 + 0.03 - 0.07 =
    // 1.01, so they overlap and leave no gap.
    parts.rotor->SetLocalPosition({0, 1.05f, 0});
    Draw(*parts.rotor, RotorMesh())->SetCastShadows(false);  // thin, fast blades: no flicker
    parts.tailRotor = parts.craft->CreateChild("TailRotor");
    // The fin's face is at x = 0.04 and the blades' inner face at 0.09 - 0.025 = 0.065, which
    // leaves the blades clear of the fin.
    parts.tailRotor->SetLocalPosition({0.09f, 0.5f, -3.1f});
    Draw(*parts.tailRotor, TailRotorMesh())->SetCastShadows(false);
    // Just above the winch box's underside at -0.79, so the rope's top is hidden inside it.
    parts.winch = {0, -0.78f, 0};
    parts.rope = parts.craft->CreateChild("Rope");
    engine::SceneObject* line = parts.rope->CreateChild("Line");
    // The cylinder is centred on itself; lowering it by half its length puts the rope's origin at
    // the top, so scaling Rope stretches it downwards from the winch.
    line->SetLocalPosition({0, -0.5f, 0});
    engine::MeshRenderer::Add(*line, engine::MeshFactory::Cylinder(0.03f, 1, 8),
                              engine::Material::Lit({0.35f, 0.3f, 0.26f, 1}));
    // A child of the craft, not of the rope, or the rope's stretching would distort it.
    parts.hook = parts.craft->CreateChild("Hook");
    engine::MeshRenderer::Add(*parts.hook, engine::MeshFactory::Cylinder(0.14f, 0.08f, 16),
                              engine::Material::Lit({1.0f, 0.82f, 0.25f, 1}));
    // SetParts records the craft's present position as its hover point, so it has to come after
    // the placing above.
    heli->AddComponent<Helicopter>()->SetParts(parts);
}

}  // namespace game
