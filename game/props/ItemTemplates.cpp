/*
 * Builds the pickup items' prefabs in two stages. Each template function first makes its meshes
 * and materials, then returns a prefab whose lambda does the work for one item: it adds the
 * trigger, the visible children and the item component to the root it is handed. AddTrigger,
 * AddPart and AddEffect keep that assembly alike across the kinds. ByKind gathers the results into
 * the list that ItemFactory indexes.
 */
#include "game/props/ItemTemplates.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/props/Blade.h"
#include "game/props/BulletPack.h"
#include "game/props/Coin.h"
#include "game/props/Fire.h"
#include "game/props/Food.h"
#include "game/props/Gem.h"
#include "game/props/Match.h"

namespace game {

namespace {

// Marked as a trigger, so the body passes through the item and reports a contact instead of
// bumping into it.
void AddTrigger(engine::SceneObject& root) {
    auto* trigger = root.AddComponent<engine::SphereCollider>();
    trigger->SetRadius(ItemTemplates::TRIGGER_RADIUS);
    trigger->SetTrigger(true);
}

// Hangs one visible mesh under `parent`, with `at` in the parent's space. The material is set as
// shared, so changing it on one item would change every item of that template. The new part is
// returned so that callers can turn it or nest further parts under it.
engine::SceneObject* AddPart(engine::SceneObject& parent, std::string name,
                             std::shared_ptr<engine::Mesh> mesh,
                             std::shared_ptr<engine::Material> material,
                             const engine::Vector3& at = {0, 0, 0}) {
    engine::SceneObject* part = parent.CreateChild(std::move(name));
    part->SetLocalPosition(at);
    auto* renderer = part->AddComponent<engine::MeshRenderer>();
    renderer->SetMesh(std::move(mesh));
    renderer->SetSharedMaterial(std::move(material));
    return part;
}

// A looping effect under `parent` that waits for its item to play it: a few small additive
// sparkles around the item (the blink).
engine::ParticleSystem* AddEffect(engine::SceneObject& parent, std::string name,
                                  const engine::Color& start, const engine::Color& end) {
    auto* effect = parent.CreateChild(std::move(name))->AddComponent<engine::ParticleSystem>();
    engine::ParticleSettings& s = effect->settings;
    s.playOnAwake = false;
    s.startColor = start;
    s.endColor = end;
    s.shape = engine::ParticleShape::Sphere;
    s.shapeRadius = 0.35f;
    s.startSpeed = 0.15f;
    s.startLifetime = 0.6f;
    s.startSize = 0.12f;
    s.endSizeMultiplier = 0.2f;
    // 8 sparkles a second living 0.6 s each leave about 5 alive at once, within the cap of 8
    // below.
    s.rateOverTime = 8;
    s.maxParticles = 8;
    s.additive = true;
    return effect;
}

// Flames: a narrow cone of short-lived embers rising from the item's base.
engine::ParticleSystem* AddFlames(engine::SceneObject& parent) {
    // Starts from the sparkle settings and overrides the shape, speed, size and rate. Additive
    // blending and playOnAwake = false carry over, so a change to those in AddEffect reaches the
    // flames too.
    auto* effect = AddEffect(parent, "EffectFire", {1, 0.6f, 0.1f, 1}, {1, 0.1f, 0, 0});
    effect->Owner().SetLocalEulerAngles({-90, 0, 0});  // emits along +Y
    engine::ParticleSettings& s = effect->settings;
    s.shape = engine::ParticleShape::Cone;
    s.shapeRadius = 0.1f;
    s.shapeAngle = 12;
    s.startSpeed = 1.1f;
    s.startLifetime = 0.55f;
    s.startSize = 0.22f;
    s.endSizeMultiplier = 0.3f;
    // 30 embers a second living 0.55 s come to about 17 alive, just under the cap of 20. Raising
    // the rate or the lifetime alone would soon hit the cap and thin the flame.
    s.rateOverTime = 30;
    s.maxParticles = 20;
    return effect;
}

}  // namespace

engine::Prefab ItemTemplates::GemTemplate() {
    auto material = engine::Material::Lit({0.1f, 0.9f, 1.0f, 1}, "Gem");
    auto mesh = engine::MeshFactory::Icosphere(0.25f, 0);
    // The captures are shared pointers copied by value: they keep the mesh and material alive
    // after this function returns, for as long as the prefab exists. Capturing by reference would
    // leave them dangling.
    return {"Gem", [material, mesh](engine::SceneObject& root) {
                AddTrigger(root);
                AddPart(root, "Model", mesh, material, {0, 0.3f, 0});
                root.AddComponent<Gem>();
            }};
}

engine::Prefab ItemTemplates::FoodTemplate() {
    auto apple = engine::Material::Lit({0.9f, 0.1f, 0.1f, 1}, "Food");
    auto stem = engine::Material::Lit({0.3f, 0.7f, 0.1f, 1}, "FoodStem");
    auto fruitMesh = engine::MeshFactory::Sphere(0.3f);
    auto stemMesh = engine::MeshFactory::Box({0.05f, 0.15f, 0.05f});
    return {"Food", [apple, stem, fruitMesh, stemMesh](engine::SceneObject& root) {
                AddTrigger(root);
                engine::SceneObject* fruit = AddPart(root, "Model", fruitMesh, apple, {0, 0.3f, 0});
                // A child of the fruit, so its offset counts from the fruit's centre: 0.3 + 0.32
                // puts the stem 0.62 above the root, and it follows the fruit when that moves.
                AddPart(*fruit, "Stem", stemMesh, stem, {0, 0.32f, 0});
                auto* food = root.AddComponent<Food>();
                food->SetEffect(AddEffect(root, "EffectBlink", {1, 1, 0.6f, 1}, {1, 1, 1, 0}));
            }};
}

engine::Prefab ItemTemplates::FireTemplate() {
    auto core = engine::Material::Lit({1.0f, 0.45f, 0.05f, 1}, "Fire");
    auto mesh = engine::MeshFactory::Capsule(0.12f, 0.4f);
    return {"Fire", [core, mesh](engine::SceneObject& root) {
                AddTrigger(root);
                // Groups the embers and the solid core under one object. AddFlames tilts only the
                // effect's own object, so the core beside it stays upright.
                engine::SceneObject* flame = root.CreateChild("Flame");
                auto* effect = AddFlames(*flame);
                AddPart(*flame, "Core", mesh, core, {0, 0.25f, 0});
                root.AddComponent<Fire>()->SetEffect(effect);
            }};
}

engine::Prefab ItemTemplates::MatchTemplate() {
    auto stick = engine::Material::Lit({0.95f, 0.8f, 0.55f, 1}, "Match");
    auto head = engine::Material::Lit({0.85f, 0.05f, 0.05f, 1}, "MatchHead");
    auto headMesh = engine::MeshFactory::Sphere(0.07f);
    auto stickMesh = engine::MeshFactory::Box({0.06f, 0.6f, 0.06f});
    return {"Match", [stick, head, headMesh, stickMesh](engine::SceneObject& root) {
                AddTrigger(root);
                // The head is the first renderer: it is the part that lights up and goes dark.
                engine::SceneObject* top = AddPart(root, "Head", headMesh, head, {0, 0.62f, 0});
                // Hung from the head, so the offset is negative: 0.62 - 0.32 puts the stick's
                // centre 0.30 above the root. The stick has a renderer of its own, so it stays
                // visible when Match switches off the head's.
                AddPart(*top, "Stick", stickMesh, stick, {0, -0.32f, 0});
                // Added once the parts exist, because Match::Awake searches the children for the
                // first MeshRenderer and keeps it as the head.
                root.AddComponent<Match>();
            }};
}

engine::Prefab ItemTemplates::CoinTemplate() {
    auto gold = engine::Material::Lit({1.0f, 0.8f, 0.1f, 1}, "Coin");
    auto mesh = engine::MeshFactory::Cylinder(0.3f, 0.06f);
    return {"Coin", [gold, mesh](engine::SceneObject& root) {
                AddTrigger(root);
                engine::SceneObject* face = AddPart(root, "Model", mesh, gold, {0, 0.4f, 0});
                // The turn is made on the child, not the root, so the rotation that ItemFactory
                // gives the root still applies on top of it.
                face->SetLocalRotation(engine::QuaternionFromEuler({90, 0, 0}));  // faces the road
                auto* coin = root.AddComponent<Coin>();
                coin->SetEffect(AddEffect(root, "EffectBlink", {1, 1, 0.5f, 1}, {1, 1, 1, 0}));
            }};
}

engine::Prefab ItemTemplates::BladeTemplate() {
    auto steel = engine::Material::Lit({0.8f, 0.85f, 0.9f, 1}, "Blade");
    auto hilt = engine::Material::Lit({0.45f, 0.25f, 0.1f, 1}, "BladeHilt");
    auto steelMesh = engine::MeshFactory::Box({0.12f, 0.8f, 0.03f});
    auto guardMesh = engine::MeshFactory::Box({0.35f, 0.06f, 0.08f});
    return {"Blade", [steel, hilt, steelMesh, guardMesh](engine::SceneObject& root) {
                AddTrigger(root);
                // An empty parent that lets the steel and the guard move as one sword. The blink
                // effect hangs from the root instead, so turning the sword doesn't carry the
                // sparkles round.
                engine::SceneObject* sword = root.CreateChild("Model");
                // The steel is 0.8 long and centred at 0.65, so its lower end is at 0.65 - 0.4 =
                // 0.25, the height of the guard's centre.
                AddPart(*sword, "Steel", steelMesh, steel, {0, 0.65f, 0});
                AddPart(*sword, "Guard", guardMesh, hilt, {0, 0.25f, 0});
                auto* blade = root.AddComponent<Blade>();
                blade->SetEffect(AddEffect(root, "EffectBlink", {0.8f, 0.9f, 1, 1}, {1, 1, 1, 0}));
            }};
}

engine::Prefab ItemTemplates::BulletPackTemplate() {
    auto box = engine::Material::Lit({0.25f, 0.4f, 0.2f, 1}, "BulletPack");
    auto mesh = engine::MeshFactory::Box({0.5f, 0.35f, 0.35f});
    return {"BulletPack", [box, mesh](engine::SceneObject& root) {
                AddTrigger(root);
                AddPart(root, "Model", mesh, box, {0, 0.2f, 0});
                root.AddComponent<BulletPack>();
            }};
}

// ItemFactory uses the kind's number as an index into such a list, so the order is a contract:
// entry 4 must be the coin. Two swapped entries would raise no error, just make the wrong item.
// Each call creates new meshes and materials, so sharing holds only among items made from the same
// returned list.
std::vector<engine::Prefab> ItemTemplates::ByKind() {
    return {GemTemplate(),  FoodTemplate(),  FireTemplate(),      MatchTemplate(),
            CoinTemplate(), BladeTemplate(), BulletPackTemplate()};
}

}  // namespace game
