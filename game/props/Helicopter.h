// Helicopter: the rescue helicopter at the end of a level. It hovers over the road with its rotor
// turning and a rope hanging from its winch; Carry hooks the body on the rope: the rope reels it up
// under the cabin while the craft takes off along the ride path (BodyTemplates::RideClip,
// smoothed), and every physics step the body's centre is brought to the rope's end, so the two rise
// and fly off together. The moving parts are children of the object this component sits on (the
// trigger).
#pragma once

#include <memory>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/app/Element.h"

namespace engine {
class AnimationClip;
class ClothActor;
class SceneObject;
}  // namespace engine

namespace game {

class Helicopter : public Element {
public:
    static constexpr float REEL_SECONDS = 0.6f;  // game seconds to reel the body up
    static constexpr float ROPE_LENGTH = 1.1f;   // winch to hook when reeled in, m
    static constexpr float ROTOR_SPEED = 560;    // degrees per second
    static constexpr float BOB_HEIGHT = 0.08f;   // hover bob amplitude, m
    static constexpr float BOB_SECONDS = 1.6f;   // one bob

    /// The parts, set by the builder: the flying craft (its origin the cabin's centre), the main
    /// and tail rotors, the rope (a unit length hanging along its -Y) and the hook at its end.
    struct Parts {
        engine::SceneObject* craft = nullptr;
        engine::SceneObject* rotor = nullptr;
        engine::SceneObject* tailRotor = nullptr;
        engine::SceneObject* rope = nullptr;
        engine::SceneObject* hook = nullptr;
        engine::Vector3 winch{0, 0, 0};  // craft space
    };
    void SetParts(const Parts& parts);

    /// Hooks `body` where it is and starts the ride; nothing when already carrying.
    void Carry(engine::ClothActor& body);
    bool IsCarrying() const { return _carrying; }
    /// Where the carried body's centre is held (world); the craft's winch before a ride.
    engine::Vector3 AttachPoint() const;
    /// Game seconds since Carry.
    float RideTime() const { return _rideTime; }

    void Awake() override;
    void FixedUpdate() override;
    void Update() override;

private:
    /// The craft's offset from its hover point `seconds` into the ride: the ride clip's keys
    /// joined by a smooth curve that starts and ends at rest.
    engine::Vector3 RideOffset(float seconds) const;
    /// The attach point in craft space at ride time `seconds`.
    engine::Vector3 AttachLocal(float seconds) const;
    void HoldBody();
    void PlaceRope();

    engine::Ref<engine::SceneObject> _craft, _rotor, _tailRotor, _rope, _hook;
    engine::Ref<engine::ClothActor> _body;  // carried, scene-owned; null before Carry
    engine::Vector3 _winch{0, 0, 0};        // craft space
    engine::Vector3 _hover{0, 0, 0};        // the craft's local position at rest
    engine::Vector3 _catchLocal{0, 0, 0};   // the body's centre in craft space when hooked
    float _hangDepth = 0;                   // winch to the body's centre when reeled in, m
    float _bodyHalfHeight = 0.5f;           // m, measured when hooked
    float _time = 0;                        // game seconds since Awake
    float _rideTime = 0;
    bool _carrying = false;
    std::shared_ptr<const engine::AnimationClip> _path;
};

}  // namespace game
