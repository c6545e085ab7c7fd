// HomeTapToPlay: starts a play from the home mode on a press.
// A press anywhere while Home is current starts a play; the home screen's own press replaces this.
#pragma once

#include "game/app/Element.h"

namespace game {

class HomeTapToPlay : public Element {
public:
    void Update() override;
};

}  // namespace game
