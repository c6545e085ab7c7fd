// ShotTarget: marks a level object that the cannon aims at (a "Block" box or a "Board" panel) and
// answers a hit: a face child given with SetFace gives a short springy punch.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/app/Element.h"

namespace engine {
class SceneObject;
}

namespace game {

class ShotTarget : public Element {
public:
    enum class Kind { Block, Board };
    Kind kind = Kind::Block;

    /// The drawn part that punches on a hit (not the collider's object); may be null.
    void SetFace(engine::SceneObject* face) { _face = face; }
    /// The point to aim at: the object's world position.
    engine::Vector3 AimPoint() const;
    /// A hit: the face punches (scale 1.15, back with a spring).
    void Hit();
    int HitCount() const { return _hits; }

private:
    engine::Ref<engine::SceneObject> _face;
    int _hits = 0;
};

}  // namespace game
