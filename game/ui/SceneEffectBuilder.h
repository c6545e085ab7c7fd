// SceneEffectBuilder: the long-lived effects of the scene that the particle manager holds, made
// under one parent the way an editor scene would place them: the trail ("EffectTrail": puffs
// dropped by distance and a ribbon on the road), the speed trail ("EffectSpeedTrail": bright
// streaks flying back), the death burst ("EffectDeath") and the finish's stars and confetti
// ("EffectSpark"). None plays until the manager asks.
#pragma once

#include "engine/core/SceneObject.h"
#include "game/ui/ParticleManager.h"

namespace game {

class SceneEffectBuilder {
public:
    /// Builds the effects under `parent` and returns them (no background dust: null).
    static ParticleManager::SceneEffects Build(engine::SceneObject& parent);
};

}  // namespace game
