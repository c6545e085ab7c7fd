/*
 * Keeps the last position raw, in the feed's screen coordinates, and converts it when a getter
 * asks, so a new window size or play area also applies to a press already held. Map derives the
 * scale from the window and pixel sizes, and runs after each size change because ToArea and
 * ViewportToPixels depend on it. Presses, releases and the back key set flags that last until
 * BeginFrame, so BeginFrame must come before a frame's events.
 */
#include "engine/platform/PointerInput.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace engine {

void PointerInput::BeginFrame() {
    downThisFrame_ = false;
    upThisFrame_ = false;
    backThisFrame_ = false;
}

void PointerInput::SetScreenSize(int width, int height) {
    if (width < 1 || height < 1)
        throw std::invalid_argument("PointerInput::SetScreenSize: " + std::to_string(width) + "x" +
                                    std::to_string(height));
    windowWidth_ = width;
    windowHeight_ = height;
    // Once a play area is set, its pixel size is kept here, so a resize needs a new SetPlayArea as
    // well.
    Map();
}

void PointerInput::SetPlayArea(const PlayArea& area, int pixelWidth, int pixelHeight) {
    if (pixelWidth < 1 || pixelHeight < 1 || area.width < 1 || area.height < 1 || area.x < 0 ||
        area.y < 0 || area.x + area.width > pixelWidth || area.y + area.height > pixelHeight)
        throw std::invalid_argument("PointerInput::SetPlayArea: " + std::to_string(area.width) +
                                    "x" + std::to_string(area.height) + " at " +
                                    std::to_string(area.x) + "," + std::to_string(area.y) + " in " +
                                    std::to_string(pixelWidth) + "x" + std::to_string(pixelHeight));
    hasPlayArea_ = true;
    pixelWidth_ = pixelWidth;
    pixelHeight_ = pixelHeight;
    area_ = area;
    Map();
}

void PointerInput::Map() {
    if (!hasPlayArea_) {
        pixelWidth_ = windowWidth_;
        pixelHeight_ = windowHeight_;
        area_ = PlayArea::Whole(windowWidth_, windowHeight_);
    }
    // A 540x960 window of 1080x1920 pixels gives a scale of 2 on both axes.
    scale_ = {float(pixelWidth_) / float(windowWidth_), float(pixelHeight_) / float(windowHeight_)};
}

Vector2 PointerInput::ToArea(float x, float y) const {
    return {x * scale_.x - float(area_.x), (float(windowHeight_) - y) * scale_.y - float(area_.y)};
}

Vector2 PointerInput::ScreenPosition() const {
    const Vector2 p = ToArea(x_, y_);
    return {std::clamp(p.x, 0.0f, float(area_.width)), std::clamp(p.y, 0.0f, float(area_.height))};
}

Vector2 PointerInput::ViewportPosition() const {
    const Vector2 p = ScreenPosition();
    return {p.x / float(area_.width), p.y / float(area_.height)};
}

// The inverse of ToArea. At scale 2 with the whole 540x960 window as play area, (0.5, 0.25) is
// pixel (540, 480) from the bottom left and returns (270, 720).
Vector2 PointerInput::ViewportToPixels(float vx, float vy) const {
    const float px = float(area_.x) + vx * float(area_.width);
    const float py = float(area_.y) + vy * float(area_.height);
    return {px / scale_.x, float(windowHeight_) - py / scale_.y};
}

void PointerInput::PointerDown(float x, float y) {
    // A press refused here leaves held_ false, so PointerUp drops its release too.
    if (!held_) {
        const Vector2 p = ToArea(x, y);
        if (p.x < 0 || p.y < 0 || p.x > float(area_.width) || p.y > float(area_.height)) return;
    }
    PointerMove(x, y);
    if (held_) return;
    held_ = true;
    downThisFrame_ = true;
}

void PointerInput::PointerMove(float x, float y) {
    x_ = x;
    y_ = y;
}

void PointerInput::PointerUp() {
    if (!held_) return;
    held_ = false;
    upThisFrame_ = true;
}

void PointerInput::BackPressed() {
    backThisFrame_ = true;
}

}  // namespace engine
