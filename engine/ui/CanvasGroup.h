// CanvasGroup: switches for a UI subtree. Alpha multiplies with every enabled group above;
// blocksRaycasts (hit-testing) and interactable are anded down the tree, so a parent group's false
// wins over its children's true.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class CanvasGroup : public Component {
public:
    float alpha = 1;  // 0..1
    bool blocksRaycasts = true;
    bool interactable = true;

    /// The product of the alphas of the enabled groups on `object` and its ancestors.
    static float AlphaAt(const SceneObject& object);
    /// The product of the alphas of the enabled groups on `object` alone (for walks down a tree).
    static float AlphaOn(const SceneObject& object);
    /// False when an enabled group on `object` alone turns hit-testing off.
    static bool RaycastsOn(const SceneObject& object);
    /// False when an enabled group on `object` or an ancestor turns hit-testing off.
    static bool RaycastsAt(const SceneObject& object);
    /// False when an enabled group on `object` or an ancestor turns interaction off.
    static bool InteractableAt(const SceneObject& object);
};

}  // namespace engine
