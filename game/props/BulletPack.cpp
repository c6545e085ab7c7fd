/*
 * Ends a bullet pack either through pickup or by stopping its animation, which kills its tweens
 * before hiding and deactivating it.
 */
#include "game/props/BulletPack.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/TweenEngine.h"

namespace game {

void BulletPack::StopAnimation() {
    GetEngine().Tweens().Kill(&Owner());
    if (auto* renderer = Owner().GetComponentInChildren<engine::MeshRenderer>(true))
        renderer->SetEnabled(false);
    Owner().SetActive(false);
}

void BulletPack::Get(engine::Collider& other) {
    PickupItem::Get(other);
    RemoveFromLevel();
}

// The colour goes to the shared material, so it shows on whatever else uses that material.
void BulletPack::OnDestroy() {
    auto* renderer = Owner().GetComponentInChildren<engine::MeshRenderer>(true);
    if (renderer && renderer->SharedMaterial())
        renderer->SharedMaterial()->SetColor("_OutlineColorVertex", {1, 1, 0, 1});
}

}  // namespace game
