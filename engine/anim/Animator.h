// Animator: a small state machine of keyframed transform clips on its own object. Each named
// state plays one AnimationClip; a transition switches to another state when its trigger is set
// (from one state or from any). Update advances the current state's time by the scaled frame
// time and moves the object:
// - root motion off: the object's local pose is the clip's pose applied to the pose the object had
//   when the state was entered (a loop returns to where it began);
// - root motion on: each frame the clip's change since the last frame is added to the object's
//   current local pose, in the object's own axes, so the clip's motion carries the object away.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"

namespace engine {

class Animator : public Component {
public:
    /// Playback speed multiplier on the game's delta time.
    float speed = 1;

    /// Adds a state playing `clip` (null: a state that leaves the transform alone). The first state
    /// added is the entry state. Throws std::invalid_argument for an empty or duplicate name.
    void AddState(std::string name, std::shared_ptr<const AnimationClip> clip);
    /// When `trigger` is set while the current state is `from` (empty: any state), the animator
    /// switches to `to` on its next Update and consumes the trigger. Transitions are tried in the
    /// order added. Throws std::invalid_argument for an empty trigger or an unknown state.
    void AddTransition(std::string trigger, std::string_view to, std::string_view from = {});

    /// Sets `trigger`; it stays set until a transition consumes it or ResetTrigger. An unknown
    /// trigger is logged and ignored.
    void SetTrigger(std::string_view trigger);
    void ResetTrigger(std::string_view trigger);
    bool IsTriggerSet(std::string_view trigger) const;

    /// Switches to `state` at once, from its start; an unknown state is logged and ignored.
    void Play(std::string_view state);
    /// The current state's name (empty before any state was added).
    const std::string& CurrentState() const;
    /// Seconds played in the current state (speed applied).
    float StateTime() const { return _stateTime; }

    bool ApplyRootMotion() const { return _applyRootMotion; }
    /// Switching keeps the object where it is; only how later motion is applied changes.
    void SetApplyRootMotion(bool on);

    void Start() override;
    void Update() override;

private:
    struct State {
        std::string name;
        std::shared_ptr<const AnimationClip> clip;
    };
    struct Transition {
        int trigger;
        int from;  // -1: any state
        int to;
    };

    int StateIndex(std::string_view name) const;
    int TriggerIndex(std::string_view name) const;
    void Enter(int state);
    TransformPose SampleCurrent(float time) const;
    /// Makes the current pose the anchor of the current state's clip at the current time.
    void Reanchor();

    std::vector<State> _states;
    std::vector<Transition> _transitions;
    std::vector<std::string> _triggerNames;
    std::vector<char> _triggerSet;  // one flag per trigger name
    int _current = -1;
    bool _entered = false;  // the anchor of the current state has been taken
    float _stateTime = 0;   // seconds
    bool _applyRootMotion = false;
    Vector3 _anchorPosition{0, 0, 0};  // local pose the clip is applied to (root motion off)
    Quaternion _anchorRotation{1, 0, 0, 0};
    TransformPose _lastSample;  // clip pose at the previous Update (root motion on)
};

}  // namespace engine
