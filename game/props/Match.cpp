#include "game/props/Match.h"

#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/app/BaseApplication.h"
#include "game/app/Manager.h"
#include "game/app/ObjectPool.h"
#include "game/app/RoutineExtention.h"
#include "game/app/UpdatableObjectManager.h"

namespace game {

void Match::Awake() {
    _renderer = Owner().GetComponentInChildren<engine::MeshRenderer>(true);
}

void Match::PlayAnimation() {
    if (auto* own = GetComponent<engine::MeshRenderer>()) own->SetEnabled(true);
    if (_renderer) _renderer->SetEnabled(false);
    BeginWatching();
}

void Match::Show() {
    if (_renderer) _renderer->SetEnabled(true);
}

// The object stays active, so its trigger keeps answering.
void Match::StopAnimation() {
    App().Manager().UpdatableObject().Remove(this);
    if (auto* own = GetComponent<engine::MeshRenderer>()) own->SetEnabled(false);
    if (_renderer) _renderer->SetEnabled(false);
}

void Match::Get(engine::Collider& other) {
    PickupItem::Get(other);
    ObjectPool& pool = App().Manager().ObjectPool();
    engine::SceneObject* off = pool.GetObjectForType("MatchOff", true);
    if (!off) return;
    off->SetParent(&Owner());
    off->SetLocalScale({1, 1, 1});
    off->SetPosition(Owner().Position());
    if (auto* effect = off->GetComponent<engine::ParticleSystem>()) effect->Play();
    engine::Ref<engine::SceneObject> ref = off;
    engine::Ref<ObjectPool> poolRef = &pool;
    StartRoutine(
        RoutineExtention::Then(engine::WaitForSecondsRealtime{MATCH_OFF_SECONDS}, [ref, poolRef] {
            if (ref && poolRef) poolRef->PoolObject(ref.Get());
        }));
}

}  // namespace game
