// Effects: the recipes of every one-shot clip (body, props, rewards, screens, stings).
#pragma once

#include <vector>

#include "apps/soundgen/Dsp.h"

namespace soundgen {

/// Every one-shot clip, finished (faded, at -3 dBFS), in a fixed order.
std::vector<Clip> MakeEffects();

}  // namespace soundgen
