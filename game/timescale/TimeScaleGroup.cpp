/*
 * Keeps lists of tweens, sequences, particle systems, animators and rigid bodies, and pushes one
 * clock's scale into them on each ApplyTimeScale call. The clock is looked up by mode on first use
 * and cached, but its scale is read afresh at each apply; the copy in _timeScale takes no part in
 * that. Tweens and sequences are matched by identity id and leave their lists through a kill
 * callback. Components are matched by pointer and stay listed after they are destroyed, so the
 * apply step skips the dead ones.
 */
#include "game/timescale/TimeScaleGroup.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/ParticleSystem.h"
#include "game/app/RoutineExtention.h"
#include "game/timescale/IdentityHash.h"
#include "game/timescale/LocalClock.h"
#include "game/timescale/TimeScaleControl.h"

namespace game {
namespace {

constexpr float kCopyDelay = 0.01f;  // game seconds after start before the scale is copied

template <class V, class P>
auto FindIf(V& list, P pred) {
    return std::find_if(list.begin(), list.end(), pred);
}

}  // namespace

// The animator list is left alone because it is set with the scene, and clearing it here would
// drop those entries.
void TimeScaleGroup::Awake() {
    _containerTweens.clear();
    _containerSequences.clear();
    _containerParticleSystems.clear();
    _containerRigidbodys.clear();
}

void TimeScaleGroup::Start() {
    // The lambda resolves the clock only when the delay is over, so a missing clock throws then
    // and not inside Start.
    StartRoutine(RoutineExtention::Then(engine::WaitForSeconds{kCopyDelay},
                                        [this] { _timeScale = Clock().timeScale; }));
}

::game::Clock& TimeScaleGroup::Clock() {
    // The cached reference reads as null once its clock is destroyed, and the lookup below then
    // runs again. While it is live, the mode and key are not consulted.
    if (::game::Clock* clock = _clock.Get()) return *clock;
    switch (_mode) {
        case TimeScaleMode::Global: {
            GlobalClock* clock =
                TimeScaleControl::Instance(GetScene())->GlobalClocks().Find(_globalClockKey);
            if (!clock)
                throw std::logic_error(
                    fmt::format("Missing global clock for timeline: '{}'.", _globalClockKey));
            _clock = clock;
            return *clock;
        }
        case TimeScaleMode::Local: {
            LocalClock* clock = GetComponent<LocalClock>();
            if (!clock) throw std::logic_error("Missing local clock for TimeScaleGroup.");
            _clock = clock;
            return *clock;
        }
    }
    // Reached only when _mode holds a value outside the enum; a mode of 2, for example, gives
    // "Unknown timeScale mode: '2'."
    throw std::logic_error(fmt::format("Unknown timeScale mode: '{}'.", static_cast<int>(_mode)));
}

// --- registration --------------------------------------------------------------------------------

void TimeScaleGroup::Register(engine::Tween tween) {
    if (!tween.IsActive()) throw std::invalid_argument("Tween");
    std::string id = IdentityHash::OfHandle(tween);
    if (FindIf(_containerTweens, [&](const TweenWrapper& w) { return w.id == id; }) !=
        _containerTweens.end()) {
        engine::LogWarning("[TimeScale] Tween Already exist !! : {}", id);
        return;
    }
    // The callback holds a Ref and not a bare this, so a tween killed after the group is destroyed
    // does nothing here. It captures its own copy of id, which must happen before id is moved into
    // the list below.
    tween.OnKill([group = engine::Ref<TimeScaleGroup>(this), id] {
        if (group) group->UnRegisterTween(id);
    });
    _containerTweens.push_back({std::move(id), tween});
}

void TimeScaleGroup::Register(engine::Sequence sequence, float originTimeScale) {
    if (!sequence.IsActive()) throw std::invalid_argument("Sequence");
    std::string id = IdentityHash::OfHandle(sequence);
    if (FindIf(_containerSequences, [&](const SequenceWrapper& w) { return w.id == id; }) !=
        _containerSequences.end()) {
        engine::LogWarning("[TimeScale] sequence Already exist !! : {}", id);
        return;
    }
    sequence.OnKill([group = engine::Ref<TimeScaleGroup>(this), id] {
        if (group) group->UnRegisterSequence(id);
    });
    // The origin scale is stored apart from the sequence because each apply overwrites the
    // sequence's own scale; multiplying from the stored value keeps repeated applies from
    // compounding.
    _containerSequences.push_back({std::move(id), sequence, originTimeScale});
}

void TimeScaleGroup::Register(engine::ParticleSystem* particleSystem) {
    if (!particleSystem) throw std::invalid_argument("Particle System");
    if (std::find(_containerParticleSystems.begin(), _containerParticleSystems.end(),
                  particleSystem) != _containerParticleSystems.end())
        return;
    _containerParticleSystems.emplace_back(particleSystem);
}

void TimeScaleGroup::Register(engine::Animator* animator) {
    if (!animator) throw std::invalid_argument("Animator");
    if (std::find(_containerAnimators.begin(), _containerAnimators.end(), animator) !=
        _containerAnimators.end()) {
        engine::LogWarning("[TimeScale] Animator Already exist !! : {}",
                           IdentityHash::Of(animator));
        return;
    }
    _containerAnimators.emplace_back(animator);
}

void TimeScaleGroup::Register(engine::RigidBody* rigidbody) {
    if (!rigidbody) throw std::invalid_argument("Rigidbody");
    if (FindIf(_containerRigidbodys, [&](const RigidbodyWrapper& w) {
            return w.rigidbody == rigidbody;
        }) != _containerRigidbodys.end()) {
        engine::LogWarning("[TimeScale] Rigidbody Already exist !! : {}",
                           IdentityHash::Of(rigidbody));
        return;
    }
    // The wrapper starts with an empty freeze state; the body itself is not touched until the next
    // ApplyTimeScale.
    _containerRigidbodys.push_back({engine::Ref<engine::RigidBody>(rigidbody), {}});
}

// Unregistered by hand, a live tween or sequence loses the group's kill callback too.
void TimeScaleGroup::UnRegister(engine::Tween tween) {
    // The callback is cleared only if this group held the tween, so a tween unknown here keeps
    // whatever kill callback it has.
    if (UnRegisterTween(IdentityHash::OfHandle(tween))) tween.OnKill(nullptr);
}

void TimeScaleGroup::UnRegister(engine::Sequence sequence) {
    if (UnRegisterSequence(IdentityHash::OfHandle(sequence))) sequence.OnKill(nullptr);
}

// Shared by the kill callback and UnRegister. It only drops the list entry and leaves the tween's
// callback to the caller, since during a kill there is nothing to detach.
bool TimeScaleGroup::UnRegisterTween(const std::string& id) {
    auto it = FindIf(_containerTweens, [&](const TweenWrapper& w) { return w.id == id; });
    if (it == _containerTweens.end()) {
        engine::LogWarning("[TimeScale] Tween does not exist !! : {}", id);
        return false;
    }
    _containerTweens.erase(it);
    return true;
}

bool TimeScaleGroup::UnRegisterSequence(const std::string& id) {
    auto it = FindIf(_containerSequences, [&](const SequenceWrapper& w) { return w.id == id; });
    if (it == _containerSequences.end()) {
        engine::LogWarning("[TimeScale] sequence does not exist !! : {}", id);
        return false;
    }
    _containerSequences.erase(it);
    return true;
}

void TimeScaleGroup::UnRegister(engine::ParticleSystem* particleSystem) {
    if (!particleSystem) throw std::invalid_argument("Particle System");
    auto it = std::find(_containerParticleSystems.begin(), _containerParticleSystems.end(),
                        particleSystem);
    if (it == _containerParticleSystems.end()) {
        engine::LogWarning("[TimeScale] ParticlSystem does not exist !! : {}",
                           IdentityHash::Of(particleSystem));
        return;
    }
    _containerParticleSystems.erase(it);
}

void TimeScaleGroup::UnRegister(engine::Animator* animator) {
    if (!animator) throw std::invalid_argument("Animator");
    auto it = std::find(_containerAnimators.begin(), _containerAnimators.end(), animator);
    if (it == _containerAnimators.end()) {
        engine::LogWarning("[TimeScale] Animator does not exist !! : {}",
                           IdentityHash::Of(animator));
        return;
    }
    _containerAnimators.erase(it);
}

void TimeScaleGroup::UnRegister(engine::RigidBody* rigidbody) {
    if (!rigidbody) throw std::invalid_argument("Rigidbody");
    auto it = FindIf(_containerRigidbodys,
                     [&](const RigidbodyWrapper& w) { return w.rigidbody == rigidbody; });
    if (it == _containerRigidbodys.end()) {
        engine::LogWarning("[TimeScale] Rigidbody does not exist !! : {}",
                           IdentityHash::Of(rigidbody));
        return;
    }
    // Must come before the erase, because the saved state lives in the wrapper and is destroyed
    // with it.
    it->freeze.Restore(*rigidbody);
    _containerRigidbodys.erase(it);
}

// --- applying ------------------------------------------------------------------------------------

void TimeScaleGroup::ApplyTimeScale() {
    // Read once, so everything in this pass gets the same scale. It throws before any list is
    // touched if the clock cannot be found.
    const float s = Clock().timeScale;
    for (TweenWrapper& w : _containerTweens)
        w.tween.SetTimeScale(s);
    // A sequence registered with originTimeScale 2 runs at 1 when the clock's scale is 0.5, and at
    // 2 again when the clock returns to 1.
    for (SequenceWrapper& w : _containerSequences)
        w.sequence.SetTimeScale(w.originTimeScale * s);
    // The registered system only marks where to begin: the speed goes to the systems on its owner
    // and on the active objects below, registered or not.
    for (const engine::Ref<engine::ParticleSystem>& p : _containerParticleSystems)
        if (engine::ParticleSystem* system = p.Get()) SetParticleSpeed(system->Owner(), s);
    for (const engine::Ref<engine::Animator>& a : _containerAnimators)
        if (engine::Animator* animator = a.Get()) animator->speed = s;
    for (RigidbodyWrapper& w : _containerRigidbodys)
        ApplyToRigidbody(w, s);
}

void TimeScaleGroup::ApplyToRigidbody(RigidbodyWrapper& wrapper, float s) {
    engine::RigidBody* body = wrapper.rigidbody.Get();
    if (!body) return;
    // Besides freezing the body, this early return keeps near-zero scales away from the division
    // by s below.
    if (s < RigidbodyFreeze::kMinimumScale) {
        wrapper.freeze.Freeze(*body);
        return;
    }
    // Restoring comes first so that the scaling below works on the body's kept state and not on
    // its frozen one.
    wrapper.freeze.Restore(*body);
    // With s = 0.5, mass 2 becomes 4 and velocity 4 becomes 2. The inputs are the body's current
    // values, so another call at 0.5 starts from mass 4 and velocity 2.
    body->SetMass(body->Mass() / s);
    body->SetVelocity(body->Velocity() * s);
    body->SetAngularVelocity(body->AngularVelocity() * s);
    const engine::Vector3 gravity = GetEngine().Module<engine::PhysicsWorld>().Gravity();
    // Gravity is added after the velocity was scaled, so this term takes s only once, and it
    // divides by the mass already changed above. With a step of 0.02, s = 0.5, gravity -10 and the
    // new mass 4, it adds -0.025.
    body->SetVelocity(body->Velocity() + GetTime().FixedDeltaTime() * s * gravity / body->Mass());
}

void TimeScaleGroup::SetParticleSpeed(const engine::SceneObject& object, float s) {
    // An inactive object ends the descent, so active flags further down its branch do not matter
    // and those systems keep their old speed.
    if (!object.ActiveInHierarchy()) return;
    for (int i = 0; i < object.ComponentCount(); ++i)
        if (auto* system = dynamic_cast<engine::ParticleSystem*>(object.ComponentAt(i)))
            system->playbackSpeed = s;
    for (int i = 0; i < object.ChildCount(); ++i)
        SetParticleSpeed(*object.Child(i), s);
}

}  // namespace game
