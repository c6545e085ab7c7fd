// ParticleEffects: the pooled one-shot effects the particle manager hands out. Each is a particle
// system that waits to be played (one burst, no loop) and a DestroyAuto that gives it back to the
// pool once its last particle has faded.
#pragma once

#include <vector>

#include "game/app/ObjectPoolTemplate.h"

namespace game {

/// "EffectGetScore" (a gold spray upwards), "EffectSparkle" (a bright additive sparkle) and
/// "MatchOff" (a soft white puff falling away), with the pool's default buffer.
std::vector<ObjectPoolTemplate> ParticleEffectTemplates();

}  // namespace game
