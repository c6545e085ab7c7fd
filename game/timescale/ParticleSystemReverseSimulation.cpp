#include "game/timescale/ParticleSystemReverseSimulation.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"

namespace game {

namespace {

// True when `p` is enabled and its object and every object up to `root` are active themselves.
// (While `root` is being activated, the flags of the objects below it are not yet updated.)
bool ActiveUnder(const engine::ParticleSystem& p, const engine::SceneObject& root) {
    if (!p.Enabled()) return false;
    for (const engine::SceneObject* o = &p.Owner(); o; o = o->Parent()) {
        if (!o->ActiveSelf()) return false;
        if (o == &root) return true;
    }
    return false;
}

}  // namespace

void ParticleSystemReverseSimulation::OnEnable() {
    engine::SceneObject& o = Owner();
    if (!collected) {
        collected = true;
        std::vector<engine::ParticleSystem*> found =
            o.GetComponentsInChildren<engine::ParticleSystem>(true);
        // Its own system first; the others in hierarchy order.
        std::stable_partition(found.begin(), found.end(),
                              [&o](engine::ParticleSystem* p) { return &p->Owner() == &o; });
        for (engine::ParticleSystem* p : found)
            if (ActiveUnder(*p, o)) particleSystems.emplace_back(p);
        simulationTimes.assign(particleSystems.size(), 0.0f);
    }
    std::fill(simulationTimes.begin(), simulationTimes.end(), 0.0f);
    // The first system with its children, each simulated by itself: the children are not yet
    // active in the hierarchy while this object is being enabled.
    for (auto& ref : particleSystems)
        if (engine::ParticleSystem* p = ref.Get())
            if (ActiveUnder(*p, o)) p->Simulate(startTime, false, false, true);
}

void ParticleSystemReverseSimulation::Update() {
    if (particleSystems.empty()) return;
    if (engine::ParticleSystem* first = particleSystems.front().Get()) first->Stop(true, true);
    const engine::Time& time = GetTime();
    for (size_t i = particleSystems.size(); i-- > 0;) {
        engine::ParticleSystem* p = particleSystems[i].Get();
        if (!p) continue;
        const bool autoSeed = p->settings.autoRandomSeed;
        p->settings.autoRandomSeed = false;
        p->Play(false);
        const float delta =
            p->settings.useUnscaledTime ? time.UnscaledDeltaTime() : time.DeltaTime();
        simulationTimes[i] -= delta * p->playbackSpeed * simulationSpeedScale;
        const float t = startTime + simulationTimes[i];
        if (t >= 0) p->Simulate(t, false, false, true);
        p->settings.autoRandomSeed = autoSeed;
        if (t < 0) {
            p->Play(false);
            p->Stop(false, true);
        }
    }
}

}  // namespace game
