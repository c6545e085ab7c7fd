/*
 * Validates and stores the frame size and the play area within it; SetScreenSize is the case where
 * the area covers the whole frame and goes through SetFrame.
 */
#include "engine/render/RenderWorld.h"

#include <fmt/format.h>

#include <stdexcept>

namespace engine {

void RenderWorld::SetScreenSize(int width, int height) {
    if (width <= 0 || height <= 0)
        throw std::invalid_argument(
            fmt::format("RenderWorld screen size must be positive, got {} x {}", width, height));
    SetFrame(width, height, PlayArea::Whole(width, height));
}

void RenderWorld::SetFrame(int frameWidth, int frameHeight, const PlayArea& area) {
    // All checks come before the assignments, so a rejected call leaves the previous frame intact.
    // Requiring a positive area height also keeps Aspect() from dividing by zero.
    if (frameWidth <= 0 || frameHeight <= 0 || area.width <= 0 || area.height <= 0 || area.x < 0 ||
        area.y < 0 || area.x + area.width > frameWidth || area.y + area.height > frameHeight)
        throw std::invalid_argument(fmt::format(
            "RenderWorld frame {} x {} with a play area of {} x {} at {},{}: sizes must be "
            "positive and the area inside the frame",
            frameWidth, frameHeight, area.width, area.height, area.x, area.y));
    frameWidth_ = frameWidth;
    frameHeight_ = frameHeight;
    area_ = area;
}

}  // namespace engine
