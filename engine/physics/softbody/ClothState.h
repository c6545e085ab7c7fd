// ClothState: a cloth actor's simulation data in flat arrays, sized once at Awake
// (engine-internal). Owned by its ClothActor; the solver steps it, the collision pass fills its
// contact arrays.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class RigidBody;

/// A collider shape near the actor this step (box, sphere or capsule), in world units.
struct ShapeCandidate {
    int slot = -1;
    int shape = 0;  // ColliderShape
    Vector3 position{0, 0, 0};
    Quaternion rotation{1, 0, 0, 0};
    Vector3 halfExtents{0, 0, 0};
    float radius = 0, halfHeight = 0, thickness = 0;
    RigidBody* dynamicBody = nullptr;  // pushed back by contacts, or null
};

/// A mesh triangle near the actor this step, in world space, with what the face test needs.
struct TriangleCandidate {
    Vector3 a, e0, e1, normal;  // origin, two edges, unit face normal
    Vector3 lo, hi;             // bounds grown by the contact reach
    float d00, d01, d11, invDen;
    float thickness;
    int slot;
};

/// Impulse gathered for one dynamic body during a step.
struct BodyPush {
    RigidBody* body = nullptr;
    Vector3 impulse{0, 0, 0};  // kg·m/s, world
    Vector3 pointSum{0, 0, 0};
    int count = 0;
};

/// A position padded to 16 bytes (one SIMD load or store per particle).
struct alignas(16) PaddedPoint {
    Vector3 p{0, 0, 0};
    float unused = 0;
};

struct ClothState {
    // Particles (world space).
    std::vector<Vector3> x, prev, v;
    std::vector<Vector3> accel;  // per-particle acceleration of force zones this step, m/s²
    std::vector<float> w;        // inverse mass, 1/kg
    float particleMass = 0;      // kg
    float particleRadius = 0;    // m

    // Constraints: index pairs with rest lengths (at pressure 3), triangles for the volume.
    std::vector<uint32_t> edges, bends, triangles;
    std::vector<float> edgeRest, bendRest;
    // Per block of 4 (8, 16) consecutive constraints: 1 when the block shares no particle.
    std::vector<uint8_t> edgeFree, bendFree, edgeFree8, bendFree8, edgeFree16, bendFree16;
    // Below rest pressure: the rest lengths of the goal shape (the puddle), m, once per step.
    std::vector<float> edgeGoal, bendGoal;
    std::vector<PaddedPoint> gradient;  // volume gradient scratch
    std::vector<PaddedPoint> relative;  // positions about the volume's origin, scratch
    std::vector<PaddedPoint> padded;    // positions while the distance constraints run
    float restVolume = 0;               // m³ at pressure 3
    std::vector<Vector3> restShape;     // rest positions about the rest centre, m
    std::vector<float> restLanes;       // the same per 4 particles as 4 x, 4 y and 4 z (0-padded)
    Quaternion shapeRotation{1, 0, 0, 0};  // the body's rotation from its rest shape
    Vector3 spin{0, 0, 0};                 // the body's angular velocity after the last step, rad/s
    Vector3 lastCentre{0, 0, 0};           // the particles' centre at the start of the last step, m
    // The particles' centre after the last step (only a step moves them), once there was one.
    Vector3 centre{0, 0, 0};
    bool centreKnown = false;
    float volumeFactor = 1;         // current target / rest volume, ramped towards the pressure's
    Vector3 pendingAccel{0, 0, 0};  // AddForce accelerations for the next step, m/s²

    // Render mesh vertex -> particle.
    std::vector<uint32_t> renderToParticle;

    // Collision: candidates gathered once per step, deepest contact per particle.
    std::vector<int> slotHits;
    std::vector<ShapeCandidate> shapes;
    std::vector<TriangleCandidate> tris;
    std::vector<int> contactSlot;  // -1: none this step
    std::vector<float> contactDistance;
    std::vector<Vector3> contactPoint, contactNormal;
    std::vector<uint8_t> touching;  // touched a surface this substep
    std::vector<uint32_t> touched;  // the touching particles, in order
    std::vector<Vector3> touchNormal;
    std::vector<float> touchPush;  // m moved out along touchNormal this substep
    std::vector<BodyPush> pushes;
};

}  // namespace engine
