// ParticleSystem: CPU-simulated particles, emitted by rate and bursts from a shape, moving under
// their start speed and gravity, coloured and sized over their lifetime, drawn as camera-facing
// billboards (alpha or additive), plain round soft dots or showing a texture. The simulation runs
// in the component's Update with or without a renderer; particle storage is preallocated to
// maxParticles.
//
// Shapes emit around the object's local +Z (the emission axis): Point at the origin along +Z;
// Sphere from inside shapeRadius, outward; Cone from a disc of shapeRadius in the local XY plane,
// tilting up to shapeAngle away from +Z towards the rim; Box from inside shapeBoxSize along +Z.
// States: playing (emits and moves), stopped (no emission; living particles move on and die out),
// paused (frozen; Simulate leaves a system paused until Play). A non-looping system stops emitting
// after `duration` and reads as playing until its last particle has died.
// Play/Stop/Clear/Simulate `withChildren` also reach the systems on descendants that are active and
// enabled. maxParticles is read at Awake and Play; a fixed randomSeed restarts on every Play from
// stopped and every restarting Simulate, so a replay is identical.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Texture;

enum class ParticleShape { Point, Sphere, Cone, Box };
enum class SimulationSpace { Local, World };

struct ParticleBurst {
    float time = 0;  // seconds into the cycle
    int count = 10;
};

struct ParticleSettings {
    /// One burst of `count` particles living `lifetime` seconds when played (no loop, no emission
    /// over time, world space, room for exactly the burst); the rest as default.
    static ParticleSettings Burst(int count, float lifetime);

    float duration = 5;  // seconds of one emission cycle
    bool looping = true;
    bool playOnAwake = true;
    float startLifetime = 5;  // seconds
    float startSpeed = 5;     // units per second along the shape's direction
    float startSize = 1;      // units
    Color startColor = Color::White();
    float gravityModifier = 0;  // times 9.81 units/s² downwards
    SimulationSpace simulationSpace = SimulationSpace::Local;
    bool useUnscaledTime = false;
    int maxParticles = 1000;

    float rateOverTime = 10;  // particles per second
    /// Particles per unit the object moves in the world while playing (a trail that stays still
    /// with its owner); counted from the first step after Play.
    float rateOverDistance = 0;
    std::vector<ParticleBurst> bursts;

    ParticleShape shape = ParticleShape::Cone;
    float shapeRadius = 1;  // sphere and cone base
    float shapeAngle = 25;  // cone half-angle, degrees
    Vector3 shapeBoxSize{1, 1, 1};

    Color endColor = Color::White();  // colour over lifetime: startColor * (lerp 1 → endColor)
    float endSizeMultiplier = 1;      // size over lifetime: startSize × lerp(1, this)
    float fadeIn = 0;  // fraction of the lifetime over which the alpha rises from 0 (0: none)
    /// Billboards stretched along their motion, startSize wide and size + speed × stretch long:
    /// streaks (0: round dots).
    float stretch = 0;
    /// Degrees per second at which particles circle the emission axis (the local +Z through the
    /// object's origin), carried round with their velocity: swirls. Local simulation space only.
    float orbitDegreesPerSecond = 0;
    bool additive = false;
    /// Null: each particle is a round soft dot of its colour. Else each shows this texture
    /// (upright, row 0 at the top) times its colour; a textured system is one draw of its own.
    std::shared_ptr<Texture> texture;

    uint32_t randomSeed = 0;
    bool autoRandomSeed = true;
};

struct Particle {
    Vector3 position;  // world coordinates, or the owner's local ones (Owner().TransformPoint(p))
    Vector3 velocity;  // units per second, in the same space
    float age = 0, lifetime = 1;
    float size = 1;
    Color color;
};

class ParticleSystem : public Component {
public:
    ParticleSettings settings;

    void Play(bool withChildren = true);
    /// Stops emitting; with `clear` also removes the living particles.
    void Stop(bool withChildren = true, bool clear = false);
    /// Removes the living particles (emission state unchanged).
    void Clear(bool withChildren = true);
    /// Advances the simulation by `t` seconds at once (in steps of fixedTimeStep when given);
    /// with `restart` it first clears and rewinds to the start of the cycle.
    void Simulate(float t, bool withChildren = true, bool restart = true,
                  bool fixedTimeStep = true);

    bool IsPlaying() const { return playing_; }
    /// Frozen by Simulate until the next Play.
    bool IsPaused() const { return paused_; }
    /// Playing or still has living particles.
    bool IsAlive() const { return playing_ || count_ > 0; }
    int ParticleCount() const { return count_; }
    std::span<const Particle> Particles() const { return {particles_.data(), size_t(count_)}; }
    /// Seconds into the current cycle.
    float Time() const { return time_; }

    /// Multiplies the simulation's speed.
    float playbackSpeed = 1;

    /// Sizes the particle storage for settings.maxParticles now (Awake and Play otherwise do),
    /// so that a system built ahead of its use does not allocate when it wakes.
    void ReserveParticles() { EnsureCapacity(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Step(float dt);
    void Emit(int n);
    void EmitOverDistance();
    void Rewind();
    void EnsureCapacity();
    template <class F>
    void ForSelfAndChildren(bool withChildren, F&& f);

    std::vector<Particle> particles_;
    int count_ = 0;
    bool playing_ = false, paused_ = false, enabledOnce_ = false;
    float time_ = 0, emitAccumulator_ = 0;  // seconds into the cycle; fractional particles owed
    float distanceAccumulator_ = 0;         // fractional particles owed for distance moved
    Vector3 lastPosition_{0, 0, 0};         // world position at the last step, once moving counts
    bool hasLastPosition_ = false;
    uint64_t rng_ = 0;  // PCG32 state
};

}  // namespace engine
