// Selectable: the base of the UI controls a pointer uses (button, toggle, input field, dropdown).
// A control takes input while interactable: its own flag, its component enabled, its object
// active and every canvas group above allowing interaction.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

class Selectable : public Component, public IPointerClickHandler {
public:
    bool interactable = true;

    bool IsInteractable() const;
};

}  // namespace engine
