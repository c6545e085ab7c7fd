#include "engine/render/RenderWorld.h"

#include <fmt/format.h>

#include <stdexcept>

namespace engine {

void RenderWorld::SetScreenSize(int width, int height) {
    if (width <= 0 || height <= 0)
        throw std::invalid_argument(
            fmt::format("RenderWorld screen size must be positive, got {} x {}", width, height));
    width_ = width;
    height_ = height;
}

}  // namespace engine
