/*
 * Tests a control's own flag first and its canvas groups last, storing no result.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

bool Selectable::IsInteractable() const {
    return interactable && Enabled() && Owner().ActiveInHierarchy() &&
           CanvasGroup::InteractableAt(Owner());
}

}  // namespace engine
