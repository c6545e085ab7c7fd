// SkyPalette: the sky colours of the levels, one per level in turn: soft, saturated daylight
// tints that keep the road and the body readable in front of them.
#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace game {

struct SkyPalette {
    /// The default palette, in level order (level 1 first, then cyclic).
    static std::vector<engine::Color> Colors() {
        return {
            {0.42f, 0.74f, 0.96f},  // sky blue
            {0.45f, 0.86f, 0.80f},  // mint
            {0.70f, 0.62f, 0.95f},  // lavender
            {1.00f, 0.67f, 0.55f},  // peach
            {0.62f, 0.88f, 0.52f},  // spring green
            {0.98f, 0.61f, 0.78f},  // candy pink
            {1.00f, 0.80f, 0.46f},  // warm sun
            {0.52f, 0.64f, 0.98f},  // periwinkle
        };
    }
};

}  // namespace game
