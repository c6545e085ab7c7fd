// Button: a clickable UI element. A click (press and release over it without a drag) invokes
// onClick while the button is interactable: its own flag, its component enabled, its object
// active and every canvas group above interactable.
#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Graphic;

class Button : public Selectable {
public:
    Event<> onClick;
    /// The graphic that shows the button (usually the Image on the same object); informational.
    Graphic* targetGraphic = nullptr;

    void OnPointerClick(const PointerEventData& data) override;
};

}  // namespace engine
