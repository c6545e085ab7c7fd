// CollisionMaterial: how a cloth's particles meet colliders.
#pragma once

namespace engine {

struct CollisionMaterial {
    float friction = 0.3f;  // 0..1, tangential velocity removed on contact
    float stickiness = 0;   // 0..1, pull towards the surface on contact
    float bounciness = 0;   // 0..1, normal velocity kept on contact
};

}  // namespace engine
