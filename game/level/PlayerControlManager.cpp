/*
 * Turns touch input into the body's size and its forward push, and decides how a play ends.
 * StartProcess hooks the input events, the frame dispatcher and the solver's contact event;
 * StopProcess unhooks them. The end is reached by two routes: OnCollision reads the soft body's
 * own contacts, while OnHitEnter and OnHitExit hear what the follow point meets. CheckStall adds a
 * time limit for a body that no longer advances. These paths share _isGoalIn, which Initialize
 * clears and StartProcess does not, so Initialize has to run before each new play.
 */
#include "game/level/PlayerControlManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/physics/Collider.h"
#include "engine/physics/softbody/BlinkHighlighter.h"
#include "engine/physics/softbody/ClothActor.h"
#include "engine/physics/softbody/SoftBodyCollider.h"
#include "engine/physics/softbody/SoftBodySolver.h"
#include "engine/render/ParticleSystem.h"
#include "engine/runtime/Application.h"
#include "game/app/BaseApplication.h"
#include "game/app/Manager.h"
#include "game/app/Model.h"
#include "game/app/UpdatableObjectManager.h"
#include "game/flow/EventManager.h"
#include "game/flow/Game.h"
#include "game/flow/InputManager.h"
#include "game/level/Player.h"
#include "game/props/BulletCellFactory.h"
#include "game/props/Helicopter.h"
#include "game/props/Obstacle.h"
#include "game/ui/CameraManager.h"
#include "game/ui/ParticleManager.h"
#include "game/ui/SoundCategory.h"

namespace game {

void PlayerControlManager::Initialize() {
    _inputActionStatus = InputAction::None;
    _targetPosition = {0, 0, 0};
    _mouseHit3DPoint = {0, 0, 0};
    // Gravity is written to the solver's fields first, then UpdateParameters is called on the
    // changed values. Without a solver the rest of the state is still reset.
    if (engine::SoftBodySolver* solver = _solver.Get()) {
        solver->gravity = {0, -9.81f, 0};
        solver->UpdateParameters();
    } else {
        engine::LogWarning("PlayerControlManager.Initialize: no solver set; gravity not applied");
    }
    // Nothing else here lowers this flag. Left up from the last play, it would keep HoleTrigger
    // from winning and CheckStall from measuring.
    _isGoalIn = false;
}

void PlayerControlManager::StartProcess() {
    // A second call while running would subscribe the handlers twice and overwrite the ids needed
    // to remove the first set.
    if (_referenceCount > 0) return;
    _referenceCount = 1;
    _tracedPressure = -1;
    _airSteps = 0;
    // Negative makes the first CheckStall record where the body stands instead of comparing it
    // with a position from the previous play.
    _stallSince = -1;
    _downId = InputManager::OnDown.Add([this] { OnDown(); });
    _dragId = InputManager::OnDrag.Add([this](engine::Vector2 p) { OnDrag(p); });
    _upId = InputManager::OnUp.Add([this] { OnUp(); });
    App().Manager().UpdatableObject().Add(this);
    Player& player = App().Manager().Player();
    player.SetSpeed(player.DefaultSpeed());
    if (engine::SoftBodySolver* solver = _solver.Get()) {
        _collisionId = solver->OnCollision.Add(
            [this](engine::SoftBodySolver& s, std::span<const engine::SoftBodyContact> e) {
                OnCollision(s, e);
            });
        // Remembers which solver the id belongs to: SetSolver may swap _solver during a play, and
        // StopProcess must unsubscribe from the one used here.
        _subscribedSolver = solver;
    }
}

void PlayerControlManager::StopProcess() {
    if (_referenceCount == 0) return;
    _referenceCount = 0;
    InputManager::OnDown.Remove(_downId);
    InputManager::OnDrag.Remove(_dragId);
    InputManager::OnUp.Remove(_upId);
    App().Manager().UpdatableObject().Remove(this);
    App().Manager().Player().SetSpeed(0);
    if (engine::SoftBodySolver* solver = _subscribedSolver.Get())
        solver->OnCollision.Remove(_collisionId);
    _subscribedSolver = nullptr;
    _downId = _dragId = _upId = _collisionId = 0;
    // With the offset back at zero, the next touch starts from neutral instead of continuing the
    // last play's drag.
    _mousePoint = {0, 0, 0};
    _isDropping = false;
}

void PlayerControlManager::OnDown() {
    _inputActionStatus = InputAction::Down;
    const engine::Vector2 pointer = App().Platform().Pointer().ViewportPosition();
    // Places the zero point so that the old offset still holds under the new finger position. With
    // 0.04 left over and the pointer at y 0.50, zero lies at 0.46; moving to 0.52 then gives 0.06,
    // without a jump in size.
    _startMousePosition = pointer - engine::Vector2{_mousePoint.x, _mousePoint.y};
}

void PlayerControlManager::OnDrag(engine::Vector2 mouseViewPos) {
    _inputActionStatus = InputAction::Drag;
    _mouseDiff.x = mouseViewPos.x - _startMousePosition.x;
    // The zero point stays put when the clamp bites. With zero at 0.46, a pointer at 0.70 gives
    // 0.24, cut to 0.1, and pulling back changes nothing until it drops below 0.56.
    _mouseDiff.y = std::clamp(mouseViewPos.y - _startMousePosition.y, -DRAG_LIMIT, DRAG_LIMIT);
    _mouseDiff.z = 0;
    App().Manager().Player().UpdateSize(_mouseDiff.y);
    // Keeps the clamped offset, so the next touch resumes from the limit and not from where the
    // finger overshot to.
    _mousePoint = _mouseDiff;
    TracePressure();
}

void PlayerControlManager::TracePressure() {
    const engine::ClothActor* body = App().Manager().Player().SoftBody();
    if (!body) return;
    const float pressure = body->Pressure();
    // Compares with the last traced value, not the last drag, so slow changes add up: after 3.0 is
    // traced, 3.3 is skipped and 3.6 is traced.
    if (_tracedPressure >= 0 && std::abs(pressure - _tracedPressure) <= PRESSURE_STEP) return;
    _tracedPressure = pressure;
    GetEngine().GetTrace().Emit("pressure", {{"pressure", std::round(pressure * 1000.0) / 1000.0}});
}

void PlayerControlManager::OnUp() {
    _inputActionStatus = InputAction::Up;
}

void PlayerControlManager::OnUpdate(float /*deltaTime*/) {
    // Runs before the dropper test, so time spent held by a dropper counts towards the stall limit
    // too.
    CheckStall();
    if (_isDropping) return;
    App().Manager().Player().Move({0, 0, 1});  // the world forward axis
}

void PlayerControlManager::CheckStall() {
    Player& player = App().Manager().Player();
    const engine::SceneObject* follow = player.Follow();
    if (!follow || _isGoalIn || App().Model().Game().IsEnd()) return;
    const float z = follow->Position().z;
    const double now = GetTime().GameTime();
    // Progress is measured from a mark, and only towards +z. With the mark at z 10, reaching 10.4
    // leaves the clock running, while 10.6 moves the mark there and restarts the 60 seconds;
    // sliding back never moves it.
    if (_stallSince < 0 || z > _stallZ + STALL_DISTANCE) {
        _stallZ = z;
        _stallSince = now;
        return;
    }
    if (now - _stallSince < STALL_SECONDS) return;
    engine::Log("Player held up at z {:.2f} for {:.0f} s: the play ends", z, now - _stallSince);
    EndInFailure();
}

void PlayerControlManager::EndInFailure() {
    // Raised before Die, so whatever the death sets off already finds the goal closed and a later
    // HoleTrigger contact can't turn the failure into a win.
    _isGoalIn = true;
    App().Manager().PlaySound(SoundCategory::EffectFail);
    App().Manager().Player().Die();
}

void PlayerControlManager::OnCollision(engine::SoftBodySolver& sender,
                                       std::span<const engine::SoftBodyContact> e) {
    // Gets the full contact list, because the loop below drops repeated contacts per collider
    // while the landing point is averaged over all of them.
    CheckLanding(e);
    // The body touches a collider with many particles at once: each collider is handled once
    // per step (the first few; any past those as often as they are touched, which does the same).
    constexpr int kRemembered = 16;
    int handled[kRemembered];
    int handledCount = 0;
    for (const engine::SoftBodyContact& contact : e) {
        if (contact.distance >= TOUCH_DISTANCE) continue;
        if (std::find(handled, handled + handledCount, contact.colliderIndex) !=
            handled + handledCount)
            continue;
        if (handledCount < kRemembered) handled[handledCount++] = contact.colliderIndex;
        engine::SoftBodyCollider* touched = sender.ColliderAt(contact.colliderIndex);
        engine::Collider* collider = touched ? touched->GetCollider() : nullptr;
        if (!collider) continue;
        if (auto* blink = collider->GetComponent<engine::BlinkHighlighter>()) blink->Blink();
        engine::SceneObject& object = collider->Owner();
        // Leaving the dispatcher stops OnUpdate, and with it both the push and the stall check.
        // The solver subscription stays, so a HoleTrigger contact can still win.
        if (object.Name() == "Goal") App().Manager().UpdatableObject().Remove(this);
        if (object.Name() == "HoleTrigger") {
            if (!_isGoalIn) {
                // The arrow effect is looked up under the trigger's parent; a missing parent,
                // guide or effect just skips this step.
                engine::SceneObject* parent = object.Parent();
                engine::SceneObject* guide = parent ? parent->Find("ArrowGuide") : nullptr;
                if (auto* effect = guide ? guide->GetComponent<engine::ParticleSystem>() : nullptr)
                    effect->Stop(true);
                _isGoalIn = true;  // before the event: the end may run handlers of its own
                App().Manager().Particle().TriggerEffectForFinish(BodyCentre());
                App().Manager().PlaySound(SoundCategory::EffectSuccess);
                App().Manager().Event().OnGameModeEndSuccess();
            }
            _isGoalIn = true;
        }
    }
}

void PlayerControlManager::OnHitEnter(engine::Collider& other, engine::Collider& /*sender*/) {
    if (App().Model().Game().IsEnd()) return;
    engine::SceneObject& object = other.Owner();
    if (object.Name() == "ColliderDrop") {
        // Camera, effect and sound come before EndInFailure, so the body's centre and colour are
        // read before the player dies.
        if (engine::ClothActor* body = App().Manager().Player().SoftBody())
            App().Manager().Camera().FollowFall(*body);
        App().Manager().Camera().ChangeToDropMode();
        App().Manager().Particle().AddDeathEffect(BodyCentre(),
                                                  App().Manager().Player().BodyColor());
        App().Manager().PlaySound(SoundCategory::EffectPop);
        EndInFailure();
    }
    if (object.Name() == "ColliderPass") {
        if (auto* obstacle = object.GetComponentInParent<Obstacle>()) obstacle->Hit();
    }
    if (object.Name() == "Helicopter") {
        engine::Log("Game Pass !!! {}", object.Name());
        Player& player = App().Manager().Player();
        player.Ride();
        // The helicopter carries the body from here: no more forward push.
        App().Manager().UpdatableObject().Remove(this);
        if (auto* helicopter = object.GetComponent<Helicopter>())
            if (engine::ClothActor* body = player.SoftBody()) helicopter->Carry(*body);
        App().Manager().Particle().TriggerEffectForFinish(BodyCentre());
        App().Manager().PlaySound(SoundCategory::EffectSuccess);
        App().Manager().BulletCellFactory().RemoveAll();
        // Announces the end at once; the success event itself waits for RideChain.
        App().Manager().Event().OnGameModeEndReady();
        StartRoutine(RideChain());
    }
}

void PlayerControlManager::CheckLanding(std::span<const engine::SoftBodyContact> e) {
    engine::Vector3 sum{0, 0, 0};
    int touching = 0;
    for (const engine::SoftBodyContact& contact : e) {
        // For a unit normal, y of at least 0.5 means within 60 degrees of straight up, so walls
        // and steep sides don't count as ground.
        if (contact.distance >= TOUCH_DISTANCE || contact.normal.y < 0.5f) continue;
        sum += contact.point;
        ++touching;
    }
    if (touching == 0) {
        ++_airSteps;
        return;
    }
    // Short gaps stay silent: three steps without ground and then a touch give nothing, four give
    // dust and sound at the mean of the touching points.
    if (_airSteps >= LANDING_AIR_STEPS) {
        App().Manager().Particle().AddLandingEffect(sum / float(touching));
        App().Manager().PlaySound(SoundCategory::EffectSquish);
    }
    _airSteps = 0;
}

engine::Vector3 PlayerControlManager::BodyCentre() const {
    const engine::ClothActor* body = App().Manager().Player().SoftBody();
    return body ? body->WorldBounds().Center() : Owner().Position();
}

engine::Routine PlayerControlManager::RideChain() {
    // With waits of 0.6 and 1.2, the success event comes 1.8 game seconds after the helicopter is
    // met, and the routine finishes at 2.8.
    co_await engine::WaitForSeconds{RIDE_FIRST_WAIT};
    co_await engine::WaitForSeconds{RIDE_SECOND_WAIT};
    App().Manager().Particle().RemoveTrail();
    App().Manager().Event().OnGameModeEndSuccess();
    co_await engine::WaitForSeconds{RIDE_TAIL_WAIT};
}

// Unlike OnHitEnter this doesn't ask whether the game has ended, so a gate entered before the end
// still bursts when the follow point leaves it.
void PlayerControlManager::OnHitExit(engine::Collider& other, engine::Collider& /*sender*/) {
    engine::SceneObject& object = other.Owner();
    if (object.Name() != "ColliderPass") return;
    if (auto* obstacle = object.GetComponentInParent<Obstacle>()) obstacle->Explode();
}

}  // namespace game
