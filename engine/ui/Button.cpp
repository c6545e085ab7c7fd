/*
 * Fires onClick on a pointer click, but only while the button is interactable.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::OnPointerClick(const PointerEventData& /*data*/) {
    if (IsInteractable()) onClick.Invoke();
}

}  // namespace engine
