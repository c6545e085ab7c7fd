// PointerInput: the primary pointer (mouse or first finger) and the back key as the game reads
// them each frame: pressed this frame, held, released this frame, and where.
//
// The platform (or a pointer script) feeds events between BeginFrame calls. Positions arrive in
// window pixels with the origin at the top left, as SDL gives them; the game reads them with the
// origin at the bottom left, in pixels and in viewport units (0 to 1).
#pragma once

#include "engine/core/Math.h"

namespace engine {

class PointerInput {
public:
    /// Clears this frame's edges (down, up, back); the held state and position carry over.
    void BeginFrame();

    /// Window size in pixels, for the conversions. Sizes below 1 are an argument error.
    void SetScreenSize(int width, int height);
    int ScreenWidth() const { return width_; }
    int ScreenHeight() const { return height_; }

    /// Press at pixel (x, y), top-left origin. A press while held only moves the pointer.
    void PointerDown(float x, float y);
    /// Move to pixel (x, y), top-left origin, held or not.
    void PointerMove(float x, float y);
    /// Release; ignored when not held.
    void PointerUp();
    void BackPressed();

    /// Press and release this frame are both seen when they come in the same frame.
    bool DownThisFrame() const { return downThisFrame_; }
    bool Held() const { return held_; }
    bool UpThisFrame() const { return upThisFrame_; }
    bool BackThisFrame() const { return backThisFrame_; }

    /// The last position, pixels, bottom-left origin.
    Vector2 ScreenPosition() const { return {x_, float(height_) - y_}; }
    /// The last position, viewport units (0..1 inside the window), bottom-left origin.
    Vector2 ViewportPosition() const { return {x_ / float(width_), 1.0f - y_ / float(height_)}; }
    /// Viewport units (bottom-left origin) to the pixels (top-left origin) the feed takes.
    Vector2 ViewportToPixels(float vx, float vy) const {
        return {vx * float(width_), (1.0f - vy) * float(height_)};
    }

private:
    int width_ = 540, height_ = 960;  // pixels
    float x_ = 0, y_ = 0;             // last position, pixels, top-left origin
    bool held_ = false;
    bool downThisFrame_ = false;
    bool upThisFrame_ = false;
    bool backThisFrame_ = false;
};

}  // namespace engine
