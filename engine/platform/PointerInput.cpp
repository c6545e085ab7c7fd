#include "engine/platform/PointerInput.h"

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
    width_ = width;
    height_ = height;
}

void PointerInput::PointerDown(float x, float y) {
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
