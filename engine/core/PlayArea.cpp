#include "engine/core/PlayArea.h"

#include <algorithm>
#include <cmath>

namespace engine {

PlayArea PlayArea::Fit(int windowWidth, int windowHeight, float maxAspect) {
    if (!(maxAspect > 0) || windowHeight < 1) return Whole(windowWidth, windowHeight);
    // A hair of slack so that an exact 3:4 window (1152 x 1536) keeps its full width.
    const int widest = static_cast<int>(std::floor(float(windowHeight) * maxAspect + 1e-3f));
    if (windowWidth <= widest) return Whole(windowWidth, windowHeight);
    const int width = std::max(1, widest);
    return {(windowWidth - width) / 2, 0, width, windowHeight};
}

}  // namespace engine
