#include "engine/ui/Button.h"

#include "engine/ui/CanvasGroup.h"

namespace engine {

bool Button::IsInteractable() const {
    return interactable && Enabled() && Owner().ActiveInHierarchy() &&
           CanvasGroup::InteractableAt(Owner());
}

void Button::OnPointerClick(const PointerEventData& /*data*/) {
    if (IsInteractable()) onClick.Invoke();
}

}  // namespace engine
