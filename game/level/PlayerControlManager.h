// PlayerControlManager: turns the vertical drag into the body's size, pushes the body forward
// every frame while a play runs, and ends the play from what the body and its follow point touch
// ("Goal" stops the push, "HoleTrigger" wins once, "ColliderDrop" kills, "Helicopter" rides off
// and wins). A body that has not advanced STALL_DISTANCE along the road for STALL_SECONDS of a
// play (held up for good, say before a ledge it met too slowly) ends the play in failure. Each
// change of the body's pressure by more than PRESSURE_STEP is traced as ev "pressure". One scene
// component.
#pragma once

#include <span>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/physics/softbody/SoftBodySolver.h"
#include "game/app/Element.h"
#include "game/app/IProcess.h"
#include "game/app/IUpdatableObject.h"
#include "game/app/Initializable.h"
#include "game/flow/InputAction.h"
#include "game/props/IColliderCollisionListener.h"
#include "game/props/IColliderTriggerListener.h"

namespace game {

class PlayerControlManager : public Element,
                             public Initializable,
                             public IProcess,
                             public IUpdatableObject,
                             public IColliderCollisionListener,
                             public IColliderTriggerListener {
public:
    static constexpr float DRAG_LIMIT = 0.1f;        // |vertical offset| in viewport units
    static constexpr float TOUCH_DISTANCE = 0.01f;   // contacts closer than this touch
    static constexpr float RIDE_FIRST_WAIT = 0.6f;   // game seconds, helicopter chain
    static constexpr float RIDE_SECOND_WAIT = 1.2f;  // game seconds, then end-success
    static constexpr float RIDE_TAIL_WAIT = 1.0f;    // game seconds before the chain ends
    static constexpr int LANDING_AIR_STEPS = 4;      // steps off the ground before dust shows
    static constexpr float PRESSURE_STEP = 0.5f;     // pressure change traced (ev "pressure")
    static constexpr float STALL_DISTANCE = 0.5f;    // metres along the road that count as moving
    static constexpr double STALL_SECONDS = 60;      // game seconds held up before the play fails

    // Properties.
    InputAction InputActionStatus() const { return _inputActionStatus; }
    engine::SoftBodySolver* Solver() const { return _solver.Get(); }
    void SetSolver(engine::SoftBodySolver* solver) { _solver = solver; }
    bool IsGoalIn() const { return _isGoalIn; }
    bool IsDropping() const { return _isDropping; }
    void SetIsDropping(bool dropping) { _isDropping = dropping; }

    /// Status None, no targets, the solver's gravity (0, −9.81, 0) applied, goal not reached.
    void Initialize() override;
    void Reset() override {}
    /// Once (reference counted): input Down/Drag/Up subscribed, registered with the dispatcher,
    /// player at its default speed, solver collisions subscribed.
    void StartProcess() override;
    /// Undoes StartProcess, then forgets the drag offset and the dropper's hold.
    void StopProcess() override;

    /// A touch began: it continues from the offset the last touch left.
    void OnDown();
    /// The pointer at `mouseViewPos` (viewport units): the offset from the touch's zero, its
    /// vertical part clamped to ±0.1, sets the body's size.
    void OnDrag(engine::Vector2 mouseViewPos);
    void OnUp();
    /// The forward push, unless a dropper holds the body.
    void OnUpdate(float deltaTime) override;
    /// Ends the play in failure once the body has been held up for STALL_SECONDS.
    void CheckStall();
    /// Ends the play in failure: no more goal checks, the fail sound, the player dies.
    void EndInFailure();
    /// A simulation step's contacts: blink what is touched; "Goal" stops the push, "HoleTrigger"
    /// ends the play in success once.
    void OnCollision(engine::SoftBodySolver& sender, std::span<const engine::SoftBodyContact> e);

    /// The follow point met `other`: drop, pass and helicopter (nothing once the play ended).
    void OnHitEnter(engine::Collider& other, engine::Collider& sender) override;
    /// The follow point left `other`: a passed gate bursts.
    void OnHitExit(engine::Collider& other, engine::Collider& sender) override;
    void OnHitEnter(const engine::Collision& /*other*/, engine::Collider& /*sender*/) override {}
    void OnHitStay(const engine::Collision& /*other*/, engine::Collider& /*sender*/) override {}

    // Inspection.
    bool IsRunning() const { return _referenceCount > 0; }
    const engine::Vector3& MousePoint() const { return _mousePoint; }
    const engine::Vector2& StartMousePosition() const { return _startMousePosition; }
    const engine::Vector3& MouseDiff() const { return _mouseDiff; }

private:
    /// After the helicopter is reached: 0.6 s, then 1.2 s of game time, the trail removed and
    /// the play won; then 1 s more before the chain ends.
    engine::Routine RideChain();
    /// Traces the body's pressure when it moved more than PRESSURE_STEP from the last one
    /// traced (the first drag of a play always traces).
    void TracePressure();
    /// Counts the steps the body spends off the ground (no touching contact from below); touching
    /// down after LANDING_AIR_STEPS or more of them kicks up dust where it landed.
    void CheckLanding(std::span<const engine::SoftBodyContact> e);
    /// The body's centre (the player control's own position without a body).
    engine::Vector3 BodyCentre() const;

    int _referenceCount = 0;  // 1 while started
    InputAction _inputActionStatus = InputAction::None;
    engine::Ref<engine::SoftBodySolver> _solver;  // holds the player's body (scene)
    engine::Vector3 _mousePoint{0, 0, 0};         // offset reached by the last drag
    engine::Vector2 _startMousePosition{0, 0};    // viewport point of zero offset, this touch
    engine::Vector3 _mouseDiff{0, 0, 0};          // this drag's offset (y clamped, z 0)
    engine::Vector3 _mouseHit3DPoint{0, 0, 0};
    engine::Vector3 _targetPosition{0, 0, 0};
    bool _isGoalIn = false;    // hole reached or fallen off
    bool _isDropping = false;  // a dropper holds the body: no forward push

    float _tracedPressure = -1;  // last pressure traced this play; negative: none yet
    int _airSteps = 0;           // steps since the body last touched the ground
    float _stallZ = 0;           // where along the road the body last counted as moving (m)
    double _stallSince = -1;     // game time it got there; negative: not yet this play

    engine::EventId _downId = 0, _dragId = 0, _upId = 0, _collisionId = 0;
    engine::Ref<engine::SoftBodySolver> _subscribedSolver;  // the solver _collisionId is on
};

}  // namespace game
