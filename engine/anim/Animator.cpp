/*
 * Plays one state's clip at a time on the owner's local transform and switches states on named
 * triggers. Update first takes at most one transition, then advances the state's time, samples the
 * clip and writes the transform. Enter restarts the time and calls Reanchor, which ties the clip
 * to the object's present pose. Without root motion the pose is set from that anchor; with it, the
 * change since the last sample is added.
 */
#include "engine/anim/Animator.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

// CurrentState returns a reference, so the empty name needs storage that outlives the call.
static const std::string kNoState;

void Animator::AddState(std::string name, std::shared_ptr<const AnimationClip> clip) {
    if (name.empty()) throw std::invalid_argument("Animator::AddState: empty state name");
    if (StateIndex(name) >= 0)
        throw std::invalid_argument("Animator::AddState: duplicate state " + name);
    _states.push_back({std::move(name), std::move(clip)});
    // The first state added becomes the one that Start enters.
    if (_current < 0) _current = 0;
}

void Animator::AddTransition(std::string trigger, std::string_view to, std::string_view from) {
    if (trigger.empty()) throw std::invalid_argument("Animator::AddTransition: empty trigger");
    const int toIndex = StateIndex(to);
    // An index of -1 stands for any state; Update lets such a transition fire whatever the current
    // state is.
    const int fromIndex = from.empty() ? -1 : StateIndex(from);
    if (toIndex < 0 || (!from.empty() && fromIndex < 0))
        throw std::invalid_argument("Animator::AddTransition: unknown state");
    int t = TriggerIndex(trigger);
    // Transitions with the same trigger name share one flag. The two vectors grow together so that
    // one index serves both.
    if (t < 0) {
        _triggerNames.push_back(std::move(trigger));
        _triggerSet.push_back(0);
        t = static_cast<int>(_triggerNames.size()) - 1;
    }
    _transitions.push_back({t, fromIndex, toIndex});
}

void Animator::SetTrigger(std::string_view trigger) {
    const int t = TriggerIndex(trigger);
    if (t < 0) {
        LogWarning("Animator: unknown trigger '{}' on {}", trigger, Owner().Name());
        return;
    }
    _triggerSet[t] = 1;
}

void Animator::ResetTrigger(std::string_view trigger) {
    const int t = TriggerIndex(trigger);
    if (t >= 0) _triggerSet[t] = 0;
}

bool Animator::IsTriggerSet(std::string_view trigger) const {
    const int t = TriggerIndex(trigger);
    return t >= 0 && _triggerSet[t];
}

void Animator::Play(std::string_view state) {
    const int s = StateIndex(state);
    if (s < 0) {
        LogWarning("Animator: unknown state '{}' on {}", state, Owner().Name());
        return;
    }
    Enter(s);
}

const std::string& Animator::CurrentState() const {
    return _current >= 0 ? _states[_current].name : kNoState;
}

void Animator::SetApplyRootMotion(bool on) {
    if (on == _applyRootMotion) return;
    _applyRootMotion = on;
    // Before the first Enter there is no sample to tie to, and Enter anchors anyway.
    if (_entered) Reanchor();
}

void Animator::Start() {
    if (_current >= 0 && !_entered) Enter(_current);
}

void Animator::Update() {
    if (_current < 0) return;
    // Covers a first state added after Start had run.
    if (!_entered) Enter(_current);
    for (const Transition& tr : _transitions) {
        // A trigger whose transitions do not fit the current state stays set and can fire in a
        // later frame, until ResetTrigger clears it.
        if (!_triggerSet[tr.trigger] || (tr.from >= 0 && tr.from != _current)) continue;
        _triggerSet[tr.trigger] = 0;
        Enter(tr.to);
        // Transitions are tried in the order they were added. Stopping at the first match leaves
        // other set triggers for the next frames.
        break;
    }

    // Read after a possible Enter, so it is 0 in a newly entered state.
    const float previous = _stateTime;
    _stateTime += GetTime().DeltaTime() * speed;
    const AnimationClip* clip = _states[_current].clip.get();
    if (!clip) return;  // a state without a clip leaves the transform alone
    SceneObject& o = Owner();
    const TransformPose now = SampleCurrent(_stateTime);
    if (!_applyRootMotion) {
        o.SetLocalPosition(_anchorPosition + _anchorRotation * now.position);
        o.SetLocalRotation(_anchorRotation * now.rotation);
        _lastSample = now;
        return;
    }
    // The clip's change over this frame; a looping clip that wrapped contributes the rest of the
    // previous cycle plus the start of the new one.
    Vector3 deltaPosition = now.position - _lastSample.position;
    Quaternion deltaRotation = glm::inverse(_lastSample.rotation) * now.rotation;
    if (clip->Loop() && clip->Length() > 0 &&
        std::floor(_stateTime / clip->Length()) != std::floor(previous / clip->Length())) {
        const TransformPose end{clip->Keys().back().position, clip->Keys().back().rotation};
        const TransformPose start = clip->Sample(0);
        // For a clip of length 2 moving x from 0 to 10, going from 1.9 to 2.1 gives (10 - 9.5) +
        // (0.5 - 0) = 1, where the plain difference would be -9.
        deltaPosition = (end.position - _lastSample.position) + (now.position - start.position);
        deltaRotation = (glm::inverse(_lastSample.rotation) * end.rotation) *
                        (glm::inverse(start.rotation) * now.rotation);
    }
    // Read once before the writes, so the move is turned by the rotation from before this frame's
    // turn. Adding to the current transform keeps changes made by other code.
    const Quaternion rotation = o.LocalRotation();
    o.SetLocalPosition(o.LocalPosition() + rotation * deltaPosition);
    o.SetLocalRotation(glm::normalize(rotation * deltaRotation));
    _lastSample = now;
}

int Animator::StateIndex(std::string_view name) const {
    for (std::size_t i = 0; i < _states.size(); ++i)
        if (_states[i].name == name) return static_cast<int>(i);
    return -1;
}

int Animator::TriggerIndex(std::string_view name) const {
    for (std::size_t i = 0; i < _triggerNames.size(); ++i)
        if (_triggerNames[i] == name) return static_cast<int>(i);
    return -1;
}

void Animator::Enter(int state) {
    _current = state;
    _stateTime = 0;
    _entered = true;
    // Must follow the reset of the time, because Reanchor samples the clip at it.
    Reanchor();
}

TransformPose Animator::SampleCurrent(float time) const {
    const AnimationClip* clip = _states[_current].clip.get();
    return clip ? clip->Sample(time) : TransformPose{};
}

void Animator::Reanchor() {
    const SceneObject& o = Owner();
    _lastSample = SampleCurrent(_stateTime);
    // Solves for the anchor that maps the current sample onto the object's pose, so entering a
    // state causes no jump. Without rotation, an object at x = 5 and a sample at x = 2 give an
    // anchor of 3.
    _anchorRotation = glm::normalize(o.LocalRotation() * glm::inverse(_lastSample.rotation));
    _anchorPosition = o.LocalPosition() - _anchorRotation * _lastSample.position;
}

}  // namespace engine
