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
    // Every contact parents a "MatchOff" here for a while, several at once on a long touch: room
    // for all the pool's copies now keeps the play's frames from growing the child list.
    Owner().ReserveChildren(size_t(Owner().ChildCount()) +
                            size_t(App().Manager().ObjectPool().CopiesOf(OFF_NAME)));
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
    engine::SceneObject* off = pool.GetObjectForType(OFF_NAME, true);
    if (!off) return;
    off->SetParent(&Owner());
    off->SetLocalScale({1, 1, 1});
    off->SetPosition(Owner().Position());
    if (auto* effect = off->GetComponent<engine::ParticleSystem>()) effect->Play();
    // The routine ends with this match, and "MatchOff" is its object's child until then (Reset
    // takes it back first), so two plain pointers do, and fit std::function's own storage.
    StartRoutine(
        RoutineExtention::Then(engine::WaitForSecondsRealtime{MATCH_OFF_SECONDS},
                               [this, off] { App().Manager().ObjectPool().PoolObject(off); }));
}

// The burnt-out matches still shown go back to the pool before the level is removed, or they
// would go with it and the pool would have to build new ones in the next play.
void Match::Reset() {
    StopAllRoutines();
    ObjectPool& pool = App().Manager().ObjectPool();
    for (int i = Owner().ChildCount() - 1; i >= 0; --i) {
        engine::SceneObject* child = Owner().Child(i);
        if (child->Name() == OFF_NAME) pool.PoolObject(child);
    }
    DistanceGatedItem::Reset();
}

}  // namespace game
