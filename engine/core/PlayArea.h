// PlayArea: where the game's screen sits in its window, in pixels from the window's bottom left.
// A portrait game keeps its screen no wider than a given width / height: in a wider window the
// play area is the largest centred rectangle of that aspect at the window's full height, and the
// sides around it are filled. Cameras, canvases and the pointer all work inside it.
#pragma once

namespace engine {

struct PlayArea {
    int x = 0, y = 0;           // bottom-left corner, pixels from the window's bottom left
    int width = 0, height = 0;  // pixels

    /// The play area of a window of `windowWidth` x `windowHeight` pixels whose width over height
    /// may be at most `maxAspect` (0 or less: any aspect, the whole window). The width is rounded
    /// down, so the area is never wider than the aspect allows, and never below 1 pixel.
    static PlayArea Fit(int windowWidth, int windowHeight, float maxAspect);
    /// The whole window.
    static PlayArea Whole(int windowWidth, int windowHeight) {
        return {0, 0, windowWidth, windowHeight};
    }

    bool Covers(int windowWidth, int windowHeight) const {
        return x == 0 && y == 0 && width == windowWidth && height == windowHeight;
    }
    friend bool operator==(const PlayArea&, const PlayArea&) = default;
};

}  // namespace engine
