/*
 * Common behaviour of the collectable items. A trigger contact runs Get, which calls the kind's
 * own StopAnimation and PickupSound; kinds extend Get and call the protected helpers for distance
 * checks, score and sparkle effects, haptics and removal. The helpers look up the player, pool and
 * level through the manager at each call, so an item keeps no pointers to them.
 */
#include "game/props/PickupItem.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenEngine.h"
#include "game/app/BaseApplication.h"
#include "game/app/Manager.h"
#include "game/app/ObjectPool.h"
#include "game/level/Level.h"
#include "game/level/LevelManager.h"
#include "game/level/Player.h"
#include "game/props/DestroyAuto.h"
#include "game/ui/HapticManager.h"
#include "game/ui/ParticleManager.h"

namespace game {

// Collects on any collider, without a layer check; IsPlayerBody is there for kinds that need to
// tell the body apart.
void PickupItem::OnTriggerEnter(engine::Collider& other) {
    Get(other);
}

void PickupItem::Get(engine::Collider& /*other*/) {
    StopAnimation();
    App().Manager().PlaySound(PickupSound());
}

float PickupItem::PlayerDistance() const {
    const Player& player = App().Manager().Player();
    const engine::SceneObject* body = player.Follow() ? player.Follow() : player.Root();
    // With no body the distance is measured from world Z 0, which is why Match checks
    // HasPlayerRoot first. An item at Z 50 with the body at 30 gives 20; once passed, the result
    // turns negative.
    const float bodyZ = body ? body->Position().z : 0.0f;
    return Owner().Position().z - bodyZ;
}

bool PickupItem::HasPlayerRoot() const {
    return App().Manager().Player().Root() != nullptr;
}

bool PickupItem::IsPlayerBody(const engine::Collider& other) {
    return other.Owner().Layer() == engine::PhysicsWorld::LayerIndex("PlayerBody");
}

engine::SceneObject* PickupItem::PlayerOrigin() const {
    return App().Manager().Player().Origin();
}

void PickupItem::ShowScore(const engine::Vector3& position, float scale, float fadeDelay,
                           float rise, float riseSeconds) {
    ObjectPool& pool = App().Manager().ObjectPool();
    engine::SceneObject* sprite = pool.GetObjectForType("EffectGetScore", true);
    if (!sprite) return;
    sprite->SetParent(App().Manager().Particle().Container());
    sprite->SetLocalScale({scale, scale, scale});
    sprite->SetPosition(position);
    engine::TweenEngine& tweens = GetEngine().Tweens();
    // The callbacks hold raw pointers, small enough for std::function to keep without a heap
    // allocation: each tween dies with its target (the renderer, the sprite), so they run only
    // while it lives, and the pool lives as long as the scene.
    if (auto* renderer = sprite->GetComponent<engine::SpriteRenderer>()) {
        // A pooled sprite comes back with the alpha its last fade left, so it must be made opaque
        // again before the new fade reads its starting value.
        renderer->color = engine::Color::White();
        tweens
            .To([renderer] { return renderer->color.a; },
                [renderer](float a) { renderer->color.a = a; }, 0.0f, 0.3f)
            .SetTarget(renderer)
            .SetEase(engine::Ease::InQuad)
            .SetDelay(fadeDelay);
    }
    // A template made as a particle effect plays while it rises.
    if (auto* effect = sprite->GetComponent<engine::ParticleSystem>()) effect->Play();
    ObjectPool* poolPtr = &pool;
    // The end of the rise returns the sprite to the pool, so the fade shows in full only when
    // fadeDelay + 0.3 is no longer than riseSeconds: a delay of 0.2 needs a rise of at least 0.5
    // s.
    tweens.MoveY(sprite, position.y + rise, riseSeconds)
        .SetEase(engine::Ease::OutQuad)
        .OnComplete([sprite, poolPtr] { poolPtr->PoolObject(sprite); });
}

void PickupItem::ShowSparkle(const engine::Vector3& position, float scale) {
    engine::ParticleSystem* effect =
        App().Manager().Particle().GenerateEffect("EffectSparkle", PlayerOrigin());
    if (!effect) return;
    engine::SceneObject& o = effect->Owner();
    o.SetPosition(position);
    o.SetLocalScale({scale, scale, scale});
    effect->Play();
    if (auto* destroy = o.GetComponent<DestroyAuto>()) destroy->Trigger();
}

void PickupItem::LightHaptic() {
    App().Manager().Haptic().Trigger(ImpactFeedback::Light);
}

void PickupItem::RemoveFromLevel() {
    if (Level* level = App().Manager().Level().Current()) {
        // The level lists its items, so removal goes through it while there is one; with no
        // current level the object is destroyed directly.
        level->RemovePickupItem(this);
    } else {
        GetScene().Destroy(&Owner());
    }
}

}  // namespace game
