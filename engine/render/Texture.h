// Texture: an RGBA8 image in memory (row 0 at the top), uploaded by the renderer on first use.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Texture : public Object {
public:
    Texture(int width, int height)
        : width_(width), height_(height), pixels_(size_t(width) * height * 4) {}

    int Width() const { return width_; }
    int Height() const { return height_; }
    std::vector<uint8_t>& Pixels() { return pixels_; }
    const std::vector<uint8_t>& Pixels() const { return pixels_; }
    void MarkChanged() { ++version_; }
    uint64_t Version() const { return version_; }

private:
    int width_, height_;
    std::vector<uint8_t> pixels_;
    uint64_t version_ = 1;
};

}  // namespace engine
