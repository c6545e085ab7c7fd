/*
 * PlayAnimation hides the gem and starts the watch, Show brings it back, and StopAnimation hides
 * it and takes it off the update list. Unlike a one-way switch, the renderer and scale are both
 * restored by Show.
 */
#include "game/props/Gem.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/TweenEngine.h"
#include "game/app/BaseApplication.h"
#include "game/app/Manager.h"
#include "game/app/UpdatableObjectManager.h"
#include "game/level/Player.h"

namespace game {

void Gem::Awake() {
    _renderer = Owner().GetComponentInChildren<engine::MeshRenderer>(true);
}

void Gem::PlayAnimation() {
    if (_renderer) _renderer->SetEnabled(false);
    Owner().SetLocalScale({0, 0, 0});
    BeginWatching();
}

void Gem::Show() {
    if (_renderer) _renderer->SetEnabled(true);
    GetEngine().Tweens().Scale(&Owner(), _originScale, 0.4f).SetEase(engine::Ease::OutBack);
}

void Gem::StopAnimation() {
    // Ends a pop-in still under way before the object is switched off.
    GetEngine().Tweens().Kill(&Owner());
    App().Manager().UpdatableObject().Remove(this);
    if (_renderer) _renderer->SetEnabled(false);
    Owner().SetActive(false);
}

void Gem::Get(engine::Collider& other) {
    PickupItem::Get(other);
    // The score floats above the player's height, taken from the origin's Y scale: 1.5 gives 1.7 m
    // up, and no player gives 0.2 m.
    const float h = PlayerOrigin() ? PlayerOrigin()->LocalScale().y : 0.0f;
    ShowScore(Owner().Position() + engine::Vector3(0, h + 0.2f, 0), 1, 0.2f, 1.2f, 0.5f);
    LightHaptic();
}

}  // namespace game
