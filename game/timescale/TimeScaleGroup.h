// TimeScaleGroup: binds tweens, tween sequences, particle systems (with their active children),
// animators and rigid bodies to one clock, and gives them that clock's scale when asked
// (ApplyTimeScale, run by the clocks' UpdateTimeScale). In global mode it follows the global clock
// registered under its globalClockKey; in local mode the LocalClock on its own object. The
// scene's TimeScaleControl registers it at creation; 0.01 s of game time after its start it copies
// its clock's scale.
//
// Rigid bodies take the scale on their current values each time (mass ÷ s, velocities × s, plus
// one fixed step of gravity × s ÷ mass). Below RigidbodyFreeze::kMinimumScale a body is frozen
// instead (its state kept, see RigidbodyFreeze) and given back when the scale returns.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "game/app/Element.h"
#include "game/timescale/RigidbodyFreeze.h"
#include "game/timescale/TimeScaleMode.h"

namespace engine {
class Animator;
class ParticleSystem;
class RigidBody;
class SceneObject;
}  // namespace engine

namespace game {

class Clock;

struct TweenWrapper {
    std::string id;  // the tween's identity hash code
    engine::Tween tween;
};

struct SequenceWrapper {
    std::string id;  // the sequence's identity hash code
    engine::Sequence sequence;
    float originTimeScale = 1;  // the sequence's own scale, multiplied by the clock's
};

struct RigidbodyWrapper {
    engine::Ref<engine::RigidBody> rigidbody;
    RigidbodyFreeze freeze;  // the body's state while the scale is near zero
};

class TimeScaleGroup : public Element {
public:
    TimeScaleMode Mode() const { return _mode; }
    void SetMode(TimeScaleMode mode) { _mode = mode; }
    const std::string& GlobalClockKey() const { return _globalClockKey; }
    void SetGlobalClockKey(std::string key) { _globalClockKey = std::move(key); }
    /// The scale copied from the clock at start-up (default 1).
    float TimeScale() const { return _timeScale; }

    /// The clock this group follows, found on first use. Throws std::logic_error "Missing global
    /// clock for timeline: '<key>'.", "Missing local clock for TimeScaleGroup." or "Unknown
    /// timeScale mode: '<mode>'.".
    ::game::Clock& Clock();

    // Registration. A missing object (an inactive tween or sequence, a null component) throws
    // std::invalid_argument naming its kind; a duplicate, or removing what is not registered,
    // logs a warning with the object's id (a duplicate particle system is ignored silently).
    // A registered tween or sequence unregisters itself when it is killed (its kill callback is
    // this group's, and is cleared again when it is unregistered by hand).
    void Register(engine::Tween tween);
    void Register(engine::Sequence sequence, float originTimeScale = 1);
    void Register(engine::ParticleSystem* particleSystem);
    void Register(engine::Animator* animator);
    void Register(engine::RigidBody* rigidbody);
    void UnRegister(engine::Tween tween);
    void UnRegister(engine::Sequence sequence);
    void UnRegister(engine::ParticleSystem* particleSystem);
    void UnRegister(engine::Animator* animator);
    /// A frozen body gets its state back as it leaves the group.
    void UnRegister(engine::RigidBody* rigidbody);

    /// Gives everything registered the clock's timeScale s: tweens s, sequences originTimeScale ×
    /// s, active particle systems under each registered one simulation speed s, animators speed s,
    /// rigid bodies mass ÷ s, velocities × s, velocity += fixedDeltaTime × s × gravity ÷ mass.
    void ApplyTimeScale();

    const std::vector<TweenWrapper>& ContainerTweens() const { return _containerTweens; }
    const std::vector<SequenceWrapper>& ContainerSequences() const { return _containerSequences; }
    const std::vector<engine::Ref<engine::ParticleSystem>>& ContainerParticleSystems() const {
        return _containerParticleSystems;
    }
    const std::vector<engine::Ref<engine::Animator>>& ContainerAnimators() const {
        return _containerAnimators;
    }
    const std::vector<RigidbodyWrapper>& ContainerRigidbodys() const {
        return _containerRigidbodys;
    }

    void Awake() override;
    void Start() override;

private:
    /// false (with the warning) when `id` is not registered.
    bool UnRegisterTween(const std::string& id);
    bool UnRegisterSequence(const std::string& id);
    void ApplyToRigidbody(RigidbodyWrapper& wrapper, float s);
    /// Simulation speed `s` for every particle system on `object` and its active descendants.
    static void SetParticleSpeed(const engine::SceneObject& object, float s);

    TimeScaleMode _mode = TimeScaleMode::Global;
    std::string _globalClockKey;
    engine::Ref<::game::Clock> _clock;
    float _timeScale = 1;
    std::vector<TweenWrapper> _containerTweens;
    std::vector<SequenceWrapper> _containerSequences;
    std::vector<engine::Ref<engine::ParticleSystem>> _containerParticleSystems;
    std::vector<engine::Ref<engine::Animator>> _containerAnimators;  // set with the scene
    std::vector<RigidbodyWrapper> _containerRigidbodys;
};

}  // namespace game
