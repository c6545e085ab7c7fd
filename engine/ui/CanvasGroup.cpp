#include "engine/ui/CanvasGroup.h"

namespace engine {
namespace {

// Calls f on every enabled group of `object` and its ancestors; stops when f returns false.
template <class F>
void ForEachGroupUp(const SceneObject& object, F&& f) {
    for (const SceneObject* o = &object; o; o = o->Parent()) {
        for (int i = 0; i < o->ComponentCount(); ++i) {
            auto* group = dynamic_cast<const CanvasGroup*>(o->ComponentAt(i));
            if (group && group->Enabled() && !f(*group)) return;
        }
    }
}

}  // namespace

float CanvasGroup::AlphaAt(const SceneObject& object) {
    float alpha = 1;
    ForEachGroupUp(object, [&](const CanvasGroup& g) {
        alpha *= g.alpha;
        return true;
    });
    return alpha;
}

bool CanvasGroup::RaycastsAt(const SceneObject& object) {
    bool on = true;
    ForEachGroupUp(object, [&](const CanvasGroup& g) { return on = g.blocksRaycasts; });
    return on;
}

bool CanvasGroup::InteractableAt(const SceneObject& object) {
    bool on = true;
    ForEachGroupUp(object, [&](const CanvasGroup& g) { return on = g.interactable; });
    return on;
}

}  // namespace engine
