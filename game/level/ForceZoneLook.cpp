/*
 * Translates a zone's mode, radius and intensity into the settings of one particle system on a new
 * child. The look shared by the modes is set first, each case then picks shape, speed, lifetime
 * and rate, and the particle limit is worked out last from those results. The size of the
 * intensity drives pace and density, its sign the direction.
 */
#include "game/level/ForceZoneLook.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/SceneObject.h"
#include "engine/render/ParticleSystem.h"
#include "game/level/LevelFile.h"

namespace game {

void ForceZoneLook::Add(engine::SceneObject& zone, const LevelForceZone& z) {
    engine::SceneObject* flow = zone.CreateChild("Flow");
    auto* ps = flow->AddComponent<engine::ParticleSystem>();
    engine::ParticleSettings& s = ps->settings;
    const float r = z.radius, strength = std::abs(z.intensity);
    const float busy = std::clamp(strength / 10.0f, 0.4f, 1.5f);  // denser for stronger zones
    s.startColor = {1, 1, 1, 1};
    s.endColor = {1, 1, 1, 0};
    s.fadeIn = 0.3f;
    s.startSize = std::clamp(r * 0.05f, 0.1f, 0.2f);
    s.stretch = 0.25f;
    s.simulationSpace = engine::SimulationSpace::Local;
    switch (z.mode) {
        case LevelForceZone::Mode::Directional: {
            // From the upwind side across the zone, along its push (+Z, or -Z when negative).
            s.shape = engine::ParticleShape::Box;
            s.shapeBoxSize = {r * 1.3f, r * 0.9f, r * 0.3f};
            s.startSpeed = std::clamp(strength * 0.45f, 2.5f, 12.0f);
            // Life is distance over speed, so a streak crosses 1.4 radii, from 0.7 before the
            // centre to 0.7 past it. Radius 2 and strength 10 give speed 4.5 and about 0.62 s.
            s.startLifetime = r * 1.4f / s.startSpeed;
            flow->SetLocalPosition({0, 0, z.intensity < 0 ? r * 0.7f : -r * 0.7f});
            if (z.intensity < 0) flow->SetLocalEulerAngles({0, 180, 0});
            s.rateOverTime = std::clamp(r * r * 6.0f, 24.0f, 90.0f) * busy;
            break;
        }
        case LevelForceZone::Mode::Radial: {
            // Outward from the middle; a pull starts spread out and rushes in.
            s.shape = engine::ParticleShape::Sphere;
            s.shapeRadius = z.intensity < 0 ? r : r * 0.3f;
            s.startSpeed = std::clamp(strength * 0.4f, 1.5f, 8.0f) * (z.intensity < 0 ? -1 : 1);
            // The speed's magnitude is at least 1.5, so the division is defined; its sign is
            // dropped to keep the life positive.
            s.startLifetime = r * (z.intensity < 0 ? 0.55f : 0.8f) / std::abs(s.startSpeed);
            s.rateOverTime = std::clamp(r * r * 8.0f, 20.0f, 70.0f) * busy;
            break;
        }
        case LevelForceZone::Mode::Vortex: {
            // Rising slowly about the zone's up axis (the system's +Z), circling it.
            flow->SetLocalRotation(
                glm::angleAxis(-glm::half_pi<float>(), engine::Vector3(1, 0, 0)));
            flow->SetLocalPosition({0, -r * 0.4f, 0});
            s.shape = engine::ParticleShape::Cone;
            s.shapeRadius = r * 0.85f;
            s.shapeAngle = 0;
            s.startSpeed = 0.35f;
            s.startLifetime = 1.8f;
            // Strength 3 or less, zero included, still circles at 90 degrees per second.
            s.orbitDegreesPerSecond =
                std::copysign(std::clamp(strength * 30.0f, 90.0f, 300.0f), z.intensity);
            s.stretch = 0.1f;
            s.rateOverTime = std::clamp(r * r * 7.0f, 24.0f, 70.0f) * busy;
            break;
        }
    }
    // Has to follow the switch, which sets both factors. A vortex of radius 2 and strength 10
    // emits 28 per second for 1.8 s, about 50 alive at once, and gets a limit of 65.
    s.maxParticles = int(std::ceil(s.rateOverTime * s.startLifetime * 1.2f)) + 4;
}

}  // namespace game
