// ParticleEffects: the pooled one-shot effects the particle manager hands out. Each is a particle
// system that waits to be played (one burst, no loop) and a DestroyAuto that gives it back to the
// pool once its last particle has faded.
#pragma once

#include <vector>

#include "game/app/ObjectPoolTemplate.h"

namespace game {

/// "EffectGetScore" (a big gold star popping up in a spray of small ones), "EffectSparkle" (a
/// bright additive sparkle), "MatchOff" (a soft white puff falling away) and "EffectDust" (a ring
/// of dust kicked out on landing), with the pool's default buffer. The star texture is drawn once
/// and shared by every copy.
std::vector<ObjectPoolTemplate> ParticleEffectTemplates();

}  // namespace game
