// Dropper: a trigger zone that hands the body over to the level (or back): any trigger contact
// sets player control's IsDropping to `dropEnabled`.
#pragma once

#include "game/app/Element.h"

namespace game {

class Dropper : public Element {
public:
    /// The value IsDropping takes on contact: true stops the forward push, false restores it.
    /// (Named apart from Component::Enabled, which it must not hide.)
    bool dropEnabled = true;

    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
