/*
 * Simulates particles on the CPU in a fixed-size array whose first count_ entries are the living
 * ones. Update passes scaled frame time to Step, which first moves and ages those entries, then
 * advances the emission cycle and has Emit append new ones. Simulate drives the same Step directly
 * and leaves the system paused. Storage must be sized by EnsureCapacity before anything can be
 * emitted, since Emit fills only free slots. Rewind resets the cycle, and the generator too when
 * the seed is fixed, which makes replays repeat.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/RenderWorld.h"

namespace engine {

ParticleSettings ParticleSettings::Burst(int count, float lifetime) {
    ParticleSettings s;
    s.duration = 0.1f;
    s.looping = false;
    s.playOnAwake = false;
    s.startLifetime = lifetime;
    s.rateOverTime = 0;
    // Time 0 lies in the first interval Step covers, so the whole burst appears on the first step
    // after Play.
    s.bursts = {{0, count}};
    s.simulationSpace = SimulationSpace::World;
    s.maxParticles = count;
    return s;
}

namespace {

constexpr float kGravity = 9.81f;      // units/s²
constexpr float kMinDuration = 1e-3f;  // keeps the cycle loop finite for a zero duration
constexpr float kPi = 3.14159265358979f;

// PCG32 (O'Neill): 64-bit state, 32-bit output; small, fast and good enough for effects.
uint32_t NextBits(uint64_t& state) {
    const uint64_t old = state;
    state = old * 6364136223846793005ull + 1442695040888963407ull;
    const auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<uint32_t>(old >> 59u);
    // The mask keeps the left shift below 32: with rot = 0 it shifts by 0, where a plain 32 - rot
    // would be an undefined shift by 32.
    return (xorshifted >> rot) | (xorshifted << ((0u - rot) & 31u));
}

void SeedBits(uint64_t& state, uint64_t seed) {
    state = 0;
    NextBits(state);
    state += seed;
    NextBits(state);
}

// Uniform in [0, 1).
float Unit(uint64_t& state) {
    // Keeps the top 24 bits, which a float holds exactly, so the largest result is
    // 16777215/16777216 and never rounds up to 1.
    return static_cast<float>(NextBits(state) >> 8) * (1.0f / 16777216.0f);
}

Color Modulate(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Visits the particle systems on `o` and its descendants that are active and enabled.
template <class F>
void VisitActive(SceneObject& o, F& f) {
    // An inactive object ends the walk here, so its whole subtree is skipped.
    if (!o.ActiveInHierarchy()) return;
    for (int i = 0; i < o.ComponentCount(); ++i) {
        auto* ps = dynamic_cast<ParticleSystem*>(o.ComponentAt(i));
        if (ps && ps->IsActiveAndEnabled()) f(*ps);
    }
    for (int i = 0; i < o.ChildCount(); ++i)
        VisitActive(*o.Child(i), f);
}

}  // namespace

template <class F>
void ParticleSystem::ForSelfAndChildren(bool withChildren, F&& f) {
    // The system itself is visited even when disabled; only the descendants are filtered by
    // VisitActive.
    f(*this);
    if (!withChildren) return;
    SceneObject& o = Owner();
    for (int i = 0; i < o.ChildCount(); ++i)
        VisitActive(*o.Child(i), f);
}

void ParticleSystem::Awake() {
    EnsureCapacity();
    // An automatic seed is drawn only here. Rewind leaves it alone, so later plays continue the
    // random sequence instead of repeating it.
    SeedBits(rng_, settings.autoRandomSeed ? GetEngine().GetRandom().NextU64()
                                           : uint64_t{settings.randomSeed});
}

void ParticleSystem::OnEnable() {
    GetEngine().Module<RenderWorld>().Add(this);
    // playOnAwake counts for the first enable only. Disabling does not touch the playing state or
    // the particles, so enabling again carries on from there.
    if (!enabledOnce_) {
        enabledOnce_ = true;
        if (settings.playOnAwake) Play(false);
    }
}

void ParticleSystem::OnDisable() {
    GetEngine().Module<RenderWorld>().Remove(this);
}

void ParticleSystem::Play(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& p) {
        // A paused system resumes without a rewind, a stopped one starts its cycle again but keeps
        // particles still living, and one already playing is left as it is.
        if (p.paused_) {
            p.paused_ = false;  // resumes where Simulate left it
        } else if (!p.playing_) {
            p.EnsureCapacity();
            p.Rewind();
        }
        p.playing_ = true;
    });
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
    ForSelfAndChildren(withChildren, [clear](ParticleSystem& p) {
        p.playing_ = false;
        p.paused_ = false;
        if (clear) p.count_ = 0;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& p) { p.count_ = 0; });
}

void ParticleSystem::Simulate(float t, bool withChildren, bool restart, bool fixedTimeStep) {
    // Written as a negated comparison so that NaN is rejected too.
    if (!(t >= 0) || !std::isfinite(t))
        throw std::invalid_argument("ParticleSystem::Simulate: t must be finite and 0 or more");
    const float fixedDelta = GetTime().FixedDeltaTime();
    ForSelfAndChildren(withChildren, [&](ParticleSystem& p) {
        p.EnsureCapacity();
        if (restart) {
            p.count_ = 0;
            p.Rewind();
        }
        // Step emits only while playing_ is set, so it has to be on before the stepping below.
        p.playing_ = true;  // fast-forwards as if playing...
        p.paused_ = false;
        if (fixedTimeStep) {
            // The small slack stops rounding from losing a step when t is a multiple of the fixed
            // step. With t = 0.05 and a step of 0.02 this gives 2 steps and a rest of 0.01; a rest
            // that is tiny or negative through the slack is skipped.
            const int steps = static_cast<int>(std::floor(double(t) / fixedDelta + 1e-4));
            for (int i = 0; i < steps; ++i)
                p.Step(fixedDelta);
            const float rest = static_cast<float>(double(t) - double(steps) * fixedDelta);
            if (rest > 1e-6f) p.Step(rest);
        } else {
            p.Step(t);
        }
        p.playing_ = false;  // ...then holds still until Play
        p.paused_ = true;
    });
}

void ParticleSystem::Update() {
    // A stopped system keeps stepping until its last particle has died.
    if (paused_ || (!playing_ && count_ == 0)) return;
    const engine::Time& clock = GetTime();
    Step((settings.useUnscaledTime ? clock.UnscaledDeltaTime() : clock.DeltaTime()) *
         playbackSpeed);
}

void ParticleSystem::Rewind() {
    time_ = 0;
    emitAccumulator_ = 0;
    distanceAccumulator_ = 0;
    hasLastPosition_ = false;
    if (!settings.autoRandomSeed) SeedBits(rng_, settings.randomSeed);
}

void ParticleSystem::EnsureCapacity() {
    const auto capacity = static_cast<size_t>(std::max(0, settings.maxParticles));
    // Shrinking drops the living particles past the new end, and count_ is clamped to match; a
    // negative maxParticles counts as 0.
    if (particles_.size() != capacity) particles_.resize(capacity);
    count_ = std::min(count_, static_cast<int>(capacity));
}

void ParticleSystem::Step(float dt) {
    if (!(dt > 0)) return;  // a paused clock or a negative speed: nothing moves

    // Move, age and recolour the living particles; the dead are swapped out.
    Vector3 gravity{0, -kGravity * settings.gravityModifier, 0};
    if (settings.simulationSpace == SimulationSpace::Local && settings.gravityModifier != 0)
        gravity = Vector3(Owner().WorldToLocal() * Vector4(gravity, 0));
    const bool orbit =
        settings.orbitDegreesPerSecond != 0 && settings.simulationSpace == SimulationSpace::Local;
    const float turn = glm::radians(settings.orbitDegreesPerSecond) * dt;
    const float orbitCos = std::cos(turn), orbitSin = std::sin(turn);
    for (int i = 0; i < count_;) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last living particle takes this slot and i stays put, so that one is still
            // processed in this step. Particle order is therefore not preserved.
            p = particles_[--count_];
            continue;
        }
        // Velocity changes before position, so the new speed already applies to this step's
        // movement.
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        if (orbit) {
            // Copies are needed because x is overwritten before y is computed from it. Turning the
            // velocity as well keeps the motion consistent with the circling: a quarter turn takes
            // (1, 0) to (0, 1) for both.
            const Vector2 q(p.position.x, p.position.y), v(p.velocity.x, p.velocity.y);
            p.position.x = q.x * orbitCos - q.y * orbitSin;
            p.position.y = q.x * orbitSin + q.y * orbitCos;
            p.velocity.x = v.x * orbitCos - v.y * orbitSin;
            p.velocity.y = v.x * orbitSin + v.y * orbitCos;
        }
        // Surviving the age test means 0 < age < lifetime, so the division is never by zero and
        // life stays within 0 to 1.
        const float life = p.age / p.lifetime;
        p.color = Modulate(settings.startColor, Lerp(Color::White(), settings.endColor, life));
        if (settings.fadeIn > 0) p.color.a *= std::min(1.0f, life / settings.fadeIn);
        p.size = settings.startSize * Lerp(1.0f, settings.endSizeMultiplier, life);
        ++i;
    }

    // Emission comes after the movement loop, so new particles stay at their spawn point with age
    // 0 until the next step.
    if (!playing_) return;
    if (settings.rateOverDistance > 0 && (settings.looping || time_ < settings.duration))
        EmitOverDistance();
    // Advance the cycle, emitting by rate and firing each burst whose time falls in the interval
    // covered; a looping system wraps (possibly several times in one long step).
    const float duration = std::max(settings.duration, kMinDuration);
    float remaining = dt;
    // Example: looping, duration 1, time_ 0.9 and dt 0.25 give a first pass of 0.1 up to the wrap
    // and a second of 0.15 from 0, which also fires any burst at time 0.
    while (remaining > 0 && (settings.looping || time_ < duration)) {
        const float left = duration - time_;
        const bool wraps = remaining >= left;
        const float span = wraps ? left : remaining;
        emitAccumulator_ += settings.rateOverTime * span;
        const float whole = std::floor(emitAccumulator_);
        emitAccumulator_ -= whole;
        // Capped at the capacity before the cast, as a huge rate could exceed the int range; the
        // fraction stays in emitAccumulator_ for later steps.
        Emit(static_cast<int>(std::min(whole, float(particles_.size()))));
        const float end = wraps ? duration : time_ + span;
        // The interval includes its start and excludes its end, so a burst on the boundary between
        // two steps fires once. One timed at or after the duration does not fire.
        for (const ParticleBurst& b : settings.bursts)
            if (b.time >= time_ && b.time < end) Emit(b.count);
        remaining -= span;
        time_ = wraps ? (settings.looping ? 0 : duration) : end;
    }
    // A finished cycle waits for its last particle before it stops reading as playing.
    if (!settings.looping && time_ >= duration && count_ == 0) playing_ = false;
}

void ParticleSystem::EmitOverDistance() {
    const Vector3 here = Owner().Position();
    // The first call after a rewind only records the position, so movement made before it emits
    // nothing. At 2 particles per unit, moving 0.8 adds 1.6: one is emitted and 0.6 carried over.
    if (hasLastPosition_) {
        distanceAccumulator_ += glm::distance(here, lastPosition_) * settings.rateOverDistance;
        const float whole = std::floor(distanceAccumulator_);
        distanceAccumulator_ -= whole;
        Emit(static_cast<int>(std::min(whole, float(particles_.size()))));
    }
    lastPosition_ = here;
    hasLastPosition_ = true;
}

void ParticleSystem::Emit(int n) {
    // Requests beyond the free slots are dropped; living particles are not replaced to make room.
    n = std::min(n, static_cast<int>(particles_.size()) - count_);
    if (n <= 0) return;
    const bool world = settings.simulationSpace == SimulationSpace::World;
    const SceneObject& o = Owner();
    const Matrix4 toWorld = world ? o.LocalToWorld() : Matrix4(1.0f);
    const Quaternion rotation = world ? o.Rotation() : Quaternion(1, 0, 0, 0);
    for (int k = 0; k < n; ++k) {
        Vector3 position{0, 0, 0}, direction{0, 0, 1};
        switch (settings.shape) {
            case ParticleShape::Point:
                break;
            case ParticleShape::Sphere: {
                Vector3 u;
                // Draws points in the enclosing cube until one falls inside the unit ball, which
                // keeps the density uniform.
                do {
                    u = {Unit(rng_) * 2 - 1, Unit(rng_) * 2 - 1, Unit(rng_) * 2 - 1};
                } while (glm::dot(u, u) > 1);
                const float len = glm::length(u);
                // A point almost at the centre has no usable direction and keeps +Z.
                if (len > 1e-6f) direction = u / len;
                position = u * settings.shapeRadius;
                break;
            }
            case ParticleShape::Cone: {
                // Area-uniform point on the base disc; the further out, the more it tilts.
                const float phi = 2 * kPi * Unit(rng_);
                // Area grows with the radius squared, hence the root: a draw of 0.25 gives f =
                // 0.5, and with shapeAngle 25 a tilt of 12.5 degrees.
                const float f = std::sqrt(Unit(rng_));
                const float tilt = settings.shapeAngle * (kPi / 180) * f;
                const float c = std::cos(phi), s = std::sin(phi);
                position = Vector3{c, s, 0} * (settings.shapeRadius * f);
                direction = {std::sin(tilt) * c, std::sin(tilt) * s, std::cos(tilt)};
                break;
            }
            case ParticleShape::Box:
                position = {(Unit(rng_) - 0.5f) * settings.shapeBoxSize.x,
                            (Unit(rng_) - 0.5f) * settings.shapeBoxSize.y,
                            (Unit(rng_) - 0.5f) * settings.shapeBoxSize.z};
                break;
        }
        Particle& p = particles_[count_++];
        p.position = world ? Vector3(toWorld * Vector4(position, 1)) : position;
        // Only the rotation is applied to the direction, so the owner's scale affects where
        // particles start but not their speed.
        p.velocity = (world ? rotation * direction : direction) * settings.startSpeed;
        p.age = 0;
        p.lifetime = settings.startLifetime;
        p.size = settings.startSize;
        p.color = settings.startColor;
    }
}

}  // namespace engine
