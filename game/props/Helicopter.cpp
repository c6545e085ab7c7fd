/*
 * Physics steps advance the clocks, place the craft and then pull the body to it; frame updates
 * only turn the rotors and stretch the rope to match. Carry switches from hovering to riding, and
 * nothing here switches back, so the first body hooked stays the only one. Reeling works in craft
 * space, which lets it add to the craft's own flight without either knowing about the other.
 */
#include "game/props/Helicopter.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/softbody/ClothActor.h"
#include "engine/physics/softbody/SoftBodySolver.h"
#include "engine/render/Mesh.h"
#include "game/level/BodyTemplates.h"

namespace game {
namespace {

using engine::Vector3;

// Eases from 0 to 1 with no slope at either end; 0.25 gives about 0.16. The clamp lets callers
// pass times past the end and stay at 1.
float Smooth(float u) {
    u = std::clamp(u, 0.0f, 1.0f);
    return u * u * (3 - 2 * u);
}

// The turn that takes -Y onto the unit vector `to`.
engine::Quaternion FromDown(const Vector3& to) {
    const Vector3 down{0, -1, 0};
    const float cosine = glm::dot(down, to);
    // Within about 0.8 degrees of straight down or up the cross product nearly vanishes and gives
    // no usable axis. Down needs no turn, and up can take a half turn about X.
    if (cosine > 0.9999f) return {1, 0, 0, 0};
    if (cosine < -0.9999f) return glm::angleAxis(glm::pi<float>(), Vector3{1, 0, 0});
    return glm::angleAxis(std::acos(cosine), glm::normalize(glm::cross(down, to)));
}

}  // namespace

void Helicopter::SetParts(const Parts& parts) {
    _craft = parts.craft;
    _rotor = parts.rotor;
    _tailRotor = parts.tailRotor;
    _rope = parts.rope;
    _hook = parts.hook;
    _winch = parts.winch;
    // The craft must already stand at its hover point, because every later position is an offset
    // from this one.
    if (parts.craft) _hover = parts.craft->LocalPosition();
}

void Helicopter::Awake() {
    _path = BodyTemplates::RideClip();
}

void Helicopter::Carry(engine::ClothActor& body) {
    engine::SceneObject* craft = _craft.Get();
    if (_carrying || !craft) return;
    _carrying = true;
    _body = &body;
    _rideTime = 0;
    const engine::Bounds bounds = body.WorldBounds();
    _bodyHalfHeight = bounds.Size().y * 0.5f;
    _hangDepth = ROPE_LENGTH + _bodyHalfHeight;
    // Kept in craft space so that the attach point at ride time 0 is exactly where the body
    // already is, and the hook-up causes no jump.
    _catchLocal = craft->InverseTransformPoint(body.CenterOfMass());
}

Vector3 Helicopter::AttachLocal(float seconds) const {
    const Vector3 hung = _winch - Vector3{0, _hangDepth, 0};
    // Halfway through the reel, at 0.3 s, the point is midway; from 0.6 s on it stays under the
    // winch. A body 1 m high then hangs with its centre 1.6 m below.
    return glm::mix(_catchLocal, hung, Smooth(seconds / REEL_SECONDS));
}

Vector3 Helicopter::AttachPoint() const {
    const engine::SceneObject* craft = _craft.Get();
    if (!craft) return Owner().Position();
    return craft->TransformPoint(_carrying ? AttachLocal(_rideTime) : _winch);
}

Vector3 Helicopter::RideOffset(float seconds) const {
    if (!_path || _path->Keys().empty()) return {0, 0, 0};
    const std::vector<engine::TransformKey>& keys = _path->Keys();  // no copy: called each step
    if (seconds <= keys.front().time) return keys.front().position;
    if (seconds >= keys.back().time) return keys.back().position;
    size_t i = 0;
    // Stops at the last pair of keys at the latest, so keys[i + 1] exists. The early returns above
    // also dispose of a clip with a single key.
    while (i + 2 < keys.size() && seconds >= keys[i + 1].time)
        ++i;
    // Per axis: the mean of the slopes on both sides, flat at a turn and at both ends (a
    // monotone curve: the craft never dips back between keys).
    auto slope = [&](size_t k) {
        return (keys[k + 1].position - keys[k].position) / (keys[k + 1].time - keys[k].time);
    };
    auto tangent = [&](size_t k) {
        if (k == 0 || k + 1 >= keys.size()) return Vector3{0, 0, 0};
        // Slopes of 2 and 4 give 3, while 2 and -1 change sign and give 0.
        const Vector3 before = slope(k - 1), after = slope(k);
        Vector3 m;
        for (int a = 0; a < 3; ++a)
            m[a] = before[a] * after[a] > 0 ? 0.5f * (before[a] + after[a]) : 0.0f;
        return m;
    };
    const float h = keys[i + 1].time - keys[i].time, u = (seconds - keys[i].time) / h;
    const float u2 = u * u, u3 = u2 * u;
    // Cubic Hermite blend of the two keys and their tangents. At u = 0.5 each key weighs 0.5 and
    // the tangents weigh 0.125h and -0.125h.
    return (2 * u3 - 3 * u2 + 1) * keys[i].position + (u3 - 2 * u2 + u) * h * tangent(i) +
           (-2 * u3 + 3 * u2) * keys[i + 1].position + (u3 - u2) * h * tangent(i + 1);
}

void Helicopter::FixedUpdate() {
    engine::SceneObject* craft = _craft.Get();
    if (!craft) return;
    const float dt = GetTime().FixedDeltaTime();
    _time += dt;
    if (_carrying) _rideTime += dt;
    // The hover bob fades out as the ride takes over.
    const float bob = BOB_HEIGHT * std::sin(2 * glm::pi<float>() * _time / BOB_SECONDS) *
                      (1 - Smooth(_rideTime / REEL_SECONDS));
    craft->SetLocalPosition(_hover + Vector3{0, bob, 0} +
                            (_carrying ? RideOffset(_rideTime) : Vector3{0, 0, 0}));
    // Must follow the craft's move, since the attach point is read from the craft's new place.
    HoldBody();
}

void Helicopter::HoldBody() {
    engine::ClothActor* body = _body.Get();
    if (!_carrying || !body) return;
    // The velocity that brings the centre to the attach point by the end of this step, with the
    // solver's gravity cancelled for it; the body's own wobble is kept.
    const float dt = GetTime().FixedDeltaTime();
    if (dt <= 0) return;
    // With a step of 0.02 s, a centre 0.1 m away needs 5 m/s. Subtracting the average velocity
    // below makes this the body's new mean speed instead of adding to it.
    const Vector3 wanted = (AttachPoint() - body->CenterOfMass()) / dt;
    body->AddForce(wanted - body->AverageVelocity(), engine::ForceMode::VelocityChange);
    if (const engine::SoftBodySolver* solver = body->Solver())
        body->AddForce(-solver->gravity, engine::ForceMode::Acceleration);
}

void Helicopter::Update() {
    // The angle comes from the physics clock, so the rotors turn only while FixedUpdate advances
    // it.
    const float turn = ROTOR_SPEED * _time;
    if (engine::SceneObject* rotor = _rotor.Get()) rotor->SetLocalEulerAngles({0, turn, 0});
    if (engine::SceneObject* tail = _tailRotor.Get())
        tail->SetLocalEulerAngles({turn * 1.7f, 0, 0});
    PlaceRope();
}

void Helicopter::PlaceRope() {
    engine::SceneObject* craft = _craft.Get();
    engine::SceneObject* rope = _rope.Get();
    if (!craft || !rope) return;
    // To the carried body's top, else hanging straight down.
    Vector3 end = _winch - Vector3{0, ROPE_LENGTH, 0};
    if (const engine::ClothActor* body = _body.Get(); body && _carrying) {
        const engine::Bounds b = body->WorldBounds();
        end = craft->InverseTransformPoint(b.Center() + Vector3{0, b.Size().y * 0.5f, 0});
    }
    const Vector3 span = end - _winch;
    const float length = std::max(glm::length(span), 0.01f);
    rope->SetLocalPosition(_winch);
    rope->SetLocalRotation(FromDown(span / length));
    // The rope is one unit long, so its Y scale is its length in metres; X and Z stay 1 to keep
    // its thickness.
    rope->SetLocalScale({1, length, 1});
    if (engine::SceneObject* hook = _hook.Get()) hook->SetLocalPosition(end);
}

}  // namespace game
