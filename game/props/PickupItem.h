// PickupItem: base of the items that props put into a level during play. Reset returns the item
// to its idle state before it is removed.
#pragma once

#include "game/app/Element.h"

namespace game {

class PickupItem : public Element {
public:
    virtual void Reset() {}
};

}  // namespace game
