// EffectTextures: the small images the effects show, drawn at start-up from distance functions
// (no image files): the hop's emoji face and the score's star. Each call draws a new texture;
// the templates that use one keep it shared by every copy they build.
#pragma once

#include <memory>

#include "engine/render/Texture.h"

namespace game {

class EffectTextures {
public:
    static constexpr int SIZE = 64;  // pixels a side

    /// A round yellow face with an orange rim, two dark eyes with a glint, pink cheeks and a
    /// smile, on a transparent background.
    static std::shared_ptr<engine::Texture> EmojiFace();
    /// A five-pointed star, white at the heart and pale gold at the tips (tinted by the particle
    /// colour), in a soft glow.
    static std::shared_ptr<engine::Texture> Star();
};

}  // namespace game
