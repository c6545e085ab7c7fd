// PointerInput: the primary pointer (mouse or first finger) and the back key as the game reads
// them each frame: pressed this frame, held, released this frame, and where.
//
// The platform (or a pointer script) feeds events between BeginFrame calls. Positions arrive in
// the window's screen coordinates with the origin at the top left, as SDL gives them; the game
// reads them in the play area (the game's screen inside the window, PlayArea), with the origin at
// its bottom left, in pixels and in viewport units (0 to 1). A window of more pixels than screen
// coordinates (high dpi) scales them. A press outside the play area (on the sides of a wide
// window) is not the game's: it is ignored. While held, a pointer that leaves the play area reads
// as on its edge, so a drag goes on.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/PlayArea.h"

namespace engine {

class PointerInput {
public:
    /// Clears this frame's edges (down, up, back); the held state and position carry over.
    void BeginFrame();

    /// The window's size in the feed's units (screen coordinates). Until SetPlayArea, the play
    /// area is all of it, one pixel per unit. Sizes below 1 are an argument error.
    void SetScreenSize(int width, int height);
    /// The window is pixelWidth x pixelHeight pixels and the game's screen is `area` in it.
    /// Sizes below 1 and an area outside the window are argument errors.
    void SetPlayArea(const PlayArea& area, int pixelWidth, int pixelHeight);
    /// The play area's size, pixels.
    int ScreenWidth() const { return area_.width; }
    int ScreenHeight() const { return area_.height; }

    /// Press at (x, y), screen coordinates, top-left origin. A press while held only moves the
    /// pointer; a press outside the play area is ignored.
    void PointerDown(float x, float y);
    /// Move to (x, y), screen coordinates, top-left origin, held or not.
    void PointerMove(float x, float y);
    /// Release; ignored when not held.
    void PointerUp();
    void BackPressed();

    /// Press and release this frame are both seen when they come in the same frame.
    bool DownThisFrame() const { return downThisFrame_; }
    bool Held() const { return held_; }
    bool UpThisFrame() const { return upThisFrame_; }
    bool BackThisFrame() const { return backThisFrame_; }

    /// The last position, pixels of the play area, bottom-left origin, within the area.
    Vector2 ScreenPosition() const;
    /// The last position, viewport units (0..1 inside the play area), bottom-left origin.
    Vector2 ViewportPosition() const;
    /// Viewport units of the play area (bottom-left origin) to the screen coordinates (top-left
    /// origin) the feed takes.
    Vector2 ViewportToPixels(float vx, float vy) const;

private:
    /// Feed units to play-area pixels, bottom-left origin, unclamped.
    Vector2 ToArea(float x, float y) const;
    void Map();

    int windowWidth_ = 540, windowHeight_ = 960;  // screen coordinates
    int pixelWidth_ = 540, pixelHeight_ = 960;    // pixels, when a play area is set
    bool hasPlayArea_ = false;
    PlayArea area_{0, 0, 540, 960};  // pixels
    Vector2 scale_{1, 1};            // pixels per screen coordinate
    float x_ = 0, y_ = 0;            // last position, screen coordinates, top-left origin
    bool held_ = false;
    bool downThisFrame_ = false;
    bool upThisFrame_ = false;
    bool backThisFrame_ = false;
};

}  // namespace engine
