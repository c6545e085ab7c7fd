// SpriteRenderer: a coloured (optionally textured) quad in the object's XY plane, alpha blended.
// With fullView it instead covers the whole view of every camera that draws its layer, in front of
// everything that camera drew before it (a fade cover).
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Texture;

class SpriteRenderer : public Component {
public:
    Color color = Color::White();
    std::shared_ptr<Texture> sprite;
    Vector2 size{1, 1};  // world units
    bool fullView = false;
    int sortingOrder = 0;  // higher draws later

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
