// Level: one level object of the scene. What a play needs (road, props, goal) lives in its
// background template, which the level manager instantiates under its own container for each
// play and destroys after it; the level object itself is only switched on and off.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "game/app/Element.h"

namespace game {

class Level : public Element {
public:
    /// The level's scenery and road, built fresh for each play.
    engine::Prefab backgroundTemplate;

    /// Instantiates the background under `container`.
    void GenerateBackground(engine::SceneObject& container);
    /// Destroys the background instance, if any.
    void RemoveBackground();
    /// Removes the level's pickup items (none yet).
    void RemovePickupItems() {}
    engine::SceneObject* Background() const { return _backgournd.Get(); }

private:
    engine::Ref<engine::SceneObject> _backgournd;
};

}  // namespace game
