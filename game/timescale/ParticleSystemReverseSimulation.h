// ParticleSystemReverseSimulation: plays the particle effects of its object's hierarchy
// backwards. Each frame it clears them and replays each system from the start of its cycle, with
// a fixed seed so every replay makes the same particles, to a time that falls by the frame time:
// the effect seen at `startTime` runs back to its beginning.
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "game/app/Element.h"

namespace engine {
class ParticleSystem;
}

namespace game {

class ParticleSystemReverseSimulation : public Element {
public:
    /// Seconds into the effects where the backward play begins.
    float startTime = 2;
    /// Multiplies every system's own simulation speed.
    float simulationSpeedScale = 1;

    /// The systems played backwards: the active ones of this object's hierarchy, its own first
    /// (collected the first time the component is enabled).
    const std::vector<engine::Ref<engine::ParticleSystem>>& ParticleSystems() const {
        return particleSystems;
    }
    /// Per system, the seconds played backwards so far (0 or below).
    const std::vector<float>& SimulationTimes() const { return simulationTimes; }

    void OnEnable() override;
    void Update() override;

private:
    std::vector<engine::Ref<engine::ParticleSystem>> particleSystems;
    std::vector<float> simulationTimes;
    bool collected = false;
};

}  // namespace game
