/*
 * Turns the first touch of the player's body on the button into a timed rain of food. Start fills
 * one pool of inactive pieces per template. A contact goes through Push, which latches _isPushed
 * and starts the DropFood routine; each step of that calls DropOne, which wakes a pooled piece or
 * builds one when its pool has none left. BuildPiece serves both ways, so pooled and late pieces
 * are set up alike.
 */
#include "game/props/PlatformPushButton.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/app/BaseApplication.h"
#include "game/app/EnumerableExtension.h"
#include "game/app/Manager.h"
#include "game/level/Level.h"
#include "game/level/LevelManager.h"
#include "game/props/Food.h"
#include "game/ui/SoundCategory.h"

namespace game {

void PlatformPushButton::OnHitEnter(const engine::Collision& other, engine::Collider& /*sender*/) {
    Push(other);
}

// A lasting contact takes the same path as a new one; the latch in Push turns the repeats into
// early returns.
void PlatformPushButton::OnHitStay(const engine::Collision& other, engine::Collider& /*sender*/) {
    Push(other);
}

void PlatformPushButton::Push(const engine::Collision& other) {
    if (_isPushed || !other.collider) return;
    if (other.collider->Owner().Layer() != engine::PhysicsWorld::LayerIndex("PlayerBody")) return;
    if (engine::SceneObject* button = _button.Get()) {
        engine::Vector3 p = button->LocalPosition();
        // With the builder's sizes the button's base goes from 0.02 to 0.002 and its top from 0.05
        // to 0.032, so the cap still shows 0.012 above the platform's top.
        p.y = BUTTON_PUSHED_Y;
        button->SetLocalPosition(p);
    }
    // Latched before the routine starts, so a further contact during the rain cannot start a
    // second one.
    _isPushed = true;
    App().Manager().PlaySound(SoundCategory::EffectFoodRain);
    StartRoutine(DropFood());
}

engine::Routine PlatformPushButton::DropFood() {
    for (int i = 0; i < FOOD_COUNT; ++i) {
        // The first piece has no wait before it, so 30 pieces have 29 waits: 29 × 0.05 = 1.45 s of
        // waiting in all.
        if (i > 0) co_await engine::WaitForSeconds{FOOD_INTERVAL};
        DropOne();
    }
}

void PlatformPushButton::Start() {
    if (_sourceFood.empty() || !_poolFood.empty()) return;
    engine::SceneObject* pool = Owner().CreateChild("PoolFood");
    // Deactivated before the first piece is built, so that no piece is active while it waits here.
    pool->SetActive(false);
    _poolFood.resize(_sourceFood.size());
    for (size_t t = 0; t < _sourceFood.size(); ++t) {
        // Each draw is random and may pick the same template every time, so every template needs
        // the full count: two templates make 60 pieces, of which 30 fall.
        _poolFood[t].reserve(FOOD_COUNT);
        for (int i = 0; i < FOOD_COUNT; ++i)
            _poolFood[t].emplace_back(BuildPiece(t, pool));
    }
    if (engine::SceneObject* container = _containerFood.Get())
        container->ReserveChildren(size_t(FOOD_COUNT) * _sourceFood.size());
}

engine::SceneObject* PlatformPushButton::BuildPiece(size_t index, engine::SceneObject* parent) {
    engine::SceneObject* piece = GetScene().Instantiate(_sourceFood[index], parent);
    piece->SetLocalScale({0.9f, 0.9f, 0.9f});
    if (Food* food = piece->GetComponent<Food>())
        if (engine::ParticleSystem* blink = food->Effect()) blink->ReserveParticles();
    auto* box = piece->GetComponent<engine::BoxCollider>();
    // A collider that came with the template is reused, so the piece does not end up with two
    // boxes.
    if (!box) box = piece->AddComponent<engine::BoxCollider>();
    box->SetTrigger(false);
    box->SetSize({0.4f, 0.2f, 0.4f});
    if (engine::SceneObject* mesh = piece->Find("Mesh")) {
        if (auto* animator = mesh->GetComponent<engine::Animator>()) animator->SetEnabled(false);
        if (auto* renderer = mesh->GetComponent<engine::MeshRenderer>())
            renderer->SetCastShadows(true);
        mesh->SetLocalEulerAngles({-45, 90, 0});
    }
    piece->AddComponent<engine::RigidBody>()->SetMass(0.1f);
    return piece;
}

void PlatformPushButton::DropOne() {
    if (_sourceFood.empty()) return;
    engine::Random& random = GetEngine().GetRandom();
    const size_t index = EnumerableExtension::PickRandomIndex(random, _sourceFood.size());
    engine::SceneObject* piece = nullptr;
    // An entry whose object is gone reads as null; it is dropped and the next one tried. The size
    // test also covers a pool that was never filled, and then the piece is built below.
    while (!piece && index < _poolFood.size() && !_poolFood[index].empty()) {
        piece = _poolFood[index].back().Get();
        _poolFood[index].pop_back();
    }
    if (piece)
        piece->SetParent(_containerFood.Get(), false);  // wakes it
    else
        piece = BuildPiece(index, _containerFood.Get());
    piece->SetLocalScale({0.9f, 0.9f, 0.9f});
    if (Food* food = piece->GetComponent<Food>()) {
        if (engine::ParticleSystem* blink = food->Effect())
            blink->settings.startSize = random.Range(0.1f, 0.15f);
        // The dropped piece joins the current level's pickup items; with no current level it still
        // falls, but is not registered.
        if (Level* level = App().Manager().Level().Current()) level->AddPickupItem(food);
    }
    // The random offset is at most 0.7 m, so pieces appear 4.3 to 5.7 m up and within 0.7 m of the
    // centre line, inside the platform's 1.3 m radius.
    piece->SetPosition(Owner().Position() + engine::Vector3(0, 5, 0) +
                       random.InsideUnitSphere() * 0.7f);
    piece->SetRotation(random.Rotation());
    if (auto* body = piece->GetComponent<engine::RigidBody>())
        body->AddTorque({0, 0, 100}, engine::ForceMode::Acceleration);
}

}  // namespace game
