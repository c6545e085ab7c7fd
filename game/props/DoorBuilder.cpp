/*
 * Builds the objects, colliders and meshes of each door in a level and wires them to its Door
 * component. Wall, side and digit materials and most meshes are made once and shared, while each
 * door gets its own button material. Object names matter here: Door recognises the centre panel
 * and the digits by name. Contacts on the centre and the buttons reach the door through relays
 * that Solid adds.
 */
#include "game/props/DoorBuilder.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/softbody/SoftBodyCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "game/level/Level.h"
#include "game/props/CollisionListener.h"
#include "game/props/Door.h"
#include "game/props/PropMeshes.h"

namespace game {

namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vector3;

// A solid box the particles touch, its contacts relayed to `door` when given.
void Solid(SceneObject& o, const Vector3& size, const Vector3& center, SceneObject* door) {
    // Box and relay go on the same object, because the relay takes the sender from its own object.
    // The sender's name then tells Door which part was hit.
    auto* box = o.AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    box->SetCenter(center);
    o.AddComponent<engine::SoftBodyCollider>()->thickness = Level::ROAD_COLLIDER_THICKNESS;
    if (door) o.AddComponent<CollisionListener>()->listener = door;
}

// A cylinder standing along +Z (MeshFactory's stands along +Y), its base at the origin.
std::shared_ptr<engine::Mesh> ButtonMesh() {
    auto mesh =
        engine::MeshFactory::Cylinder(DoorBuilder::BUTTON_RADIUS, DoorBuilder::BUTTON_HEIGHT);
    // A quarter turn about X, not a mirroring, so the triangles keep their facing. With height h,
    // the top (0, h/2, 0) becomes (0, 0, h/2) and, once shifted, (0, 0, h); the bottom lands on z
    // = 0. Normals are turned but not shifted, as they are directions.
    const auto turn = [](const Vector3& v) { return Vector3(v.x, -v.z, v.y); };
    for (Vector3& p : mesh->positions)
        p = turn(p) + Vector3(0, 0, DoorBuilder::BUTTON_HEIGHT * 0.5f);
    for (Vector3& n : mesh->normals)
        n = turn(n);
    // The positions were edited by hand, so the old bounds no longer fit.
    mesh->RecalculateBounds();
    return mesh;
}

// The digit meshes 0 .. Door::MAX_HIT, shared by every door's numbers.
using DigitMeshes = std::array<std::shared_ptr<engine::Mesh>, Door::MAX_HIT + 1>;

SceneObject* AddNumbers(SceneObject& panel, const char* name,
                        const std::shared_ptr<engine::Material>& material,
                        const DigitMeshes& meshes) {
    SceneObject* holder = panel.CreateChild(name);
    // Near the panel's top and 3 cm in front of its -Z face, so the digits do not sink into the
    // wall.
    holder->SetLocalPosition(
        {0, DoorBuilder::SIDE_HEIGHT - 0.6f, -DoorBuilder::SIDE_DEPTH * 0.5f - 0.03f});
    for (int n = 0; n <= Door::MAX_HIT; ++n) {
        // The plain number is the name that Door::Refresh compares with its count.
        SceneObject* digit = holder->CreateChild(std::to_string(n));
        engine::MeshRenderer::Add(*digit, meshes[size_t(n)], material);
        digit->SetActive(false);  // the door shows its count when it starts
    }
    return holder;
}

}  // namespace

void DoorBuilder::BuildDoors(SceneObject& root, const std::vector<LevelDoor>& doors) {
    if (doors.empty()) return;
    auto wall = engine::Material::Lit(Color::Rgb8(124, 108, 246), "DoorCenter");
    auto side = engine::Material::Lit(Color::Rgb8(72, 64, 150), "DoorSide");
    auto digits = std::make_shared<engine::Material>(engine::ShaderKind::Unlit, "DoorDigit");
    digits->SetColor("_BaseColor", Color::White());
    DigitMeshes digitMeshes;
    for (int n = 0; n <= Door::MAX_HIT; ++n)
        digitMeshes[size_t(n)] = PropMeshes::Digit(n, DIGIT_HEIGHT, 0.05f);
    const Vector3 sideSize{SIDE_WIDTH, SIDE_HEIGHT, SIDE_DEPTH};
    const auto sideMesh = engine::MeshFactory::Box(sideSize);
    // Doors of the same width share their wall's mesh.
    std::vector<std::pair<float, std::shared_ptr<engine::Mesh>>> wallMeshes;
    SceneObject* holder = root.CreateChild("Doors");
    for (size_t i = 0; i < doors.size(); ++i) {
        const LevelDoor& d = doors[i];
        SceneObject* o = holder->CreateChild(fmt::format("Door{}", i));
        o->SetLocalPosition(d.position);
        o->SetLocalEulerAngles(d.rotation);
        auto* door = o->AddComponent<Door>();

        SceneObject* center = o->CreateChild("Center");
        const Vector3 wallSize{d.width, CENTER_HEIGHT, CENTER_THICKNESS};
        // The object's origin stays at the foot of the wall, and both collider and mesh are raised
        // by half the height. Door can therefore move the centre to a local Y of -2 without
        // knowing its size.
        Solid(*center, wallSize, {0, CENTER_HEIGHT * 0.5f, 0}, o);
        SceneObject* wallMesh = center->CreateChild("CenterMesh");
        wallMesh->SetLocalPosition({0, CENTER_HEIGHT * 0.5f, 0});
        // Widths are compared exactly, so even a tiny difference gets its own mesh. insert returns
        // an iterator to the new entry, which stays valid for the use below even if the vector has
        // grown.
        auto known = std::find_if(wallMeshes.begin(), wallMeshes.end(),
                                  [&](const auto& w) { return w.first == d.width; });
        if (known == wallMeshes.end())
            known = wallMeshes.insert(known, {d.width, engine::MeshFactory::Box(wallSize)});
        engine::MeshRenderer::Add(*wallMesh, known->second, wall);

        SceneObject* sides = o->CreateChild("Side");
        SceneObject* numbers[2] = {};
        for (int s = 0; s < 2; ++s) {
            // Seen from the body, +X is on the right.
            SceneObject* panel = sides->CreateChild(s == 0 ? "SideLeft" : "SideRight");
            // Puts the panel's inner edge against the wall's edge: for a door 4 wide and panels 1
            // wide the centres lie at -2.5 and 2.5, and the inner edges at -2 and 2.
            panel->SetLocalPosition({(s == 0 ? -1 : 1) * (d.width + SIDE_WIDTH) * 0.5f, 0, 0});
            // No relay here, so touching a side panel does not count as a step.
            Solid(*panel, sideSize, {0, SIDE_HEIGHT * 0.5f, 0}, nullptr);
            SceneObject* panelMesh = panel->CreateChild("SideMesh");
            panelMesh->SetLocalPosition({0, SIDE_HEIGHT * 0.5f, 0});
            engine::MeshRenderer::Add(*panelMesh, sideMesh, side);
            numbers[s] =
                AddNumbers(*panel, s == 0 ? "NumbersLeft" : "NumbersRight", digits, digitMeshes);
        }

        // One material per door, because Door animates its colour and outline; a shared one would
        // make all doors flash together.
        auto button = engine::Material::Lit(Door::ButtonColor(), "DoorButton");
        button->SetColor("_OutlineColor", Color::Rgb8(255, 246, 200));
        button->SetFloat("_OutlineWidthScale", OUTLINE_SCALE);
        SceneObject* buttons = o->CreateChild("Buttons");
        buttons->SetLocalPosition({0, 0, -BUTTON_AHEAD});
        // Door scales this holder along Z, which therefore flattens the pads towards the road.
        buttons->SetLocalEulerAngles({-90, 0, 0});  // its Z points up: the press direction
        const auto buttonMesh = ButtonMesh();
        for (int b = 0; b < 3; ++b) {
            SceneObject* pad = buttons->CreateChild(fmt::format("Button{}", b));
            // Spreads the pads over the width: a door 6 wide has them at -2, 0 and 2.
            pad->SetLocalPosition({(b - 1) * d.width / 3, 0, 0});
            engine::MeshRenderer::Add(*pad, buttonMesh, button);
            pad->GetComponent<engine::MeshRenderer>()->SetCastShadows(false);  // flat on the road
            // A square box around the round pad, with its height along Z like the turned mesh.
            Solid(*pad, {BUTTON_RADIUS * 2, BUTTON_RADIUS * 2, BUTTON_HEIGHT},
                  {0, 0, BUTTON_HEIGHT * 0.5f}, o);
        }

        // Door::Start reads the number holders and the button material, so these must be set
        // before it runs.
        door->_center = center;
        door->_side = sides;
        door->_buttons = buttons;
        door->_numbersLeft = numbers[0];
        door->_numbersRight = numbers[1];
        door->_materialButton = button;
    }
}

}  // namespace game
