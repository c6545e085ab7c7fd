/*
 * Builds one object tree for each push button of a level. BuildPushButtons places the tree, gives
 * it a platform, a button and a food container, and hands the button, template and container to
 * the PlatformPushButton on the tree's top object. The button's CollisionListener points back at
 * that object, which closes the path from a touch to the falling food.
 */
#include "game/props/PushButtonBuilder.h"

#include <memory>

#include <fmt/format.h>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/softbody/SoftBodyCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "game/level/Level.h"
#include "game/props/CollisionListener.h"
#include "game/props/ItemTemplates.h"
#include "game/props/PlatformPushButton.h"

namespace game {

namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vector3;

void Draw(SceneObject& o, std::shared_ptr<engine::Mesh> mesh, const char* name,
          const Color& colour) {
    engine::MeshRenderer::Add(o, std::move(mesh), engine::Material::Lit(colour, name));
}

// Adds a box for rigid bodies and a soft-body collider, with the road's thickness, for the soft
// body. The platform does not use this, as it takes the box alone.
void Solid(SceneObject& o, const Vector3& size, const Vector3& center) {
    auto* box = o.AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    box->SetCenter(center);
    o.AddComponent<engine::SoftBodyCollider>()->thickness = Level::ROAD_COLLIDER_THICKNESS;
}

}  // namespace

void PushButtonBuilder::BuildPushButtons(SceneObject& root,
                                         const std::vector<LevelPushButton>& buttons) {
    // Leaves before the holder is created, so a level without push buttons gets no empty
    // "PushButtons" child.
    if (buttons.empty()) return;
    const engine::Prefab food = ItemTemplates::FoodTemplate();
    SceneObject* holder = root.CreateChild("PushButtons");
    for (size_t i = 0; i < buttons.size(); ++i) {
        SceneObject* o = holder->CreateChild(fmt::format("PushButton{}", i));
        o->SetLocalPosition(buttons[i].position);
        o->SetLocalEulerAngles(buttons[i].rotation);
        // Its fields are filled at the end of this pass. That has to happen before its Start runs,
        // because Start builds no pool while _sourceFood is empty.
        auto* push = o->AddComponent<PlatformPushButton>();

        SceneObject* platform = o->CreateChild("Platform");
        const float d = PLATFORM_RADIUS * 2;
        // The food lands on the platform; the body rolls over it as over the road, so that even a
        // flat body is not held up by its rim.
        auto* floor = platform->AddComponent<engine::BoxCollider>();
        floor->SetSize({d, PLATFORM_HEIGHT, d});
        // Raised by half its height, so the box spans 0 to 0.02: its bottom is on the road and its
        // top is where the button's base sits.
        floor->SetCenter({0, PLATFORM_HEIGHT * 0.5f, 0});
        SceneObject* disc = platform->CreateChild("PlatformMesh");
        disc->SetLocalPosition({0, PLATFORM_HEIGHT * 0.5f, 0});
        Draw(*disc, engine::MeshFactory::Cylinder(PLATFORM_RADIUS, PLATFORM_HEIGHT), "PushPlatform",
             Color::Rgb8(255, 255, 255));
        // Flat on the road: its own contact shadow would lie right on its top.
        disc->GetComponent<engine::MeshRenderer>()->SetCastShadows(false);

        SceneObject* button = o->CreateChild("Button");
        button->SetLocalPosition({0, BUTTON_UP_Y, 0});
        // The collider is a square around the round cap: its side is 1.0, so its corners reach
        // about 0.71 from the centre while the drawn cap ends at 0.5.
        const float b = BUTTON_RADIUS * 2;
        Solid(*button, {b, BUTTON_HEIGHT, b}, {0, BUTTON_HEIGHT * 0.5f, 0});
        // The contacts arise on the button's collider, but the handler sits on the parent, hence
        // the relay.
        button->AddComponent<CollisionListener>()->listener = o;
        SceneObject* cap = button->CreateChild("ButtonMesh");
        cap->SetLocalPosition({0, BUTTON_HEIGHT * 0.5f, 0});
        Draw(*cap, engine::MeshFactory::Cylinder(BUTTON_RADIUS, BUTTON_HEIGHT), "PushButton",
             Color::Rgb8(255, 70, 110));

        push->_button = button;
        // With a single template every random pick is index 0, and the pool holds 30 pieces per
        // button.
        push->_sourceFood = {food};
        push->_containerFood = o->CreateChild("ContainerFood");
    }
}

}  // namespace game
