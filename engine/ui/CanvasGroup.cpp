/*
 * Combines the group settings that apply to an object. Two walkers, one over a single object and
 * one up the parent chain, hand each enabled group to a callback, which returns false to end the
 * walk early. The queries differ only in walker and callback.
 */
#include "engine/ui/CanvasGroup.h"

namespace engine {
namespace {

// Calls f on every enabled group of `object`; false when f stopped it by returning false.
template <class F>
bool ForEachGroupOn(const SceneObject& object, F&& f) {
    for (int i = 0; i < object.ComponentCount(); ++i) {
        auto* group = dynamic_cast<const CanvasGroup*>(object.ComponentAt(i));
        // Disabled groups are skipped, so they neither dim nor block.
        if (group && group->Enabled() && !f(*group)) return false;
    }
    return true;
}

// The same for `object` and its ancestors.
template <class F>
void ForEachGroupUp(const SceneObject& object, F&& f) {
    for (const SceneObject* o = &object; o; o = o->Parent())
        if (!ForEachGroupOn(*o, f)) return;
}

}  // namespace

float CanvasGroup::AlphaAt(const SceneObject& object) {
    float alpha = 1;
    ForEachGroupUp(object, [&](const CanvasGroup& g) {
        // Two groups at 0.5 give 0.25; with no groups alpha stays 1.
        alpha *= g.alpha;
        return true;
    });
    return alpha;
}

float CanvasGroup::AlphaOn(const SceneObject& object) {
    float alpha = 1;
    ForEachGroupOn(object, [&](const CanvasGroup& g) {
        alpha *= g.alpha;
        return true;
    });
    return alpha;
}

bool CanvasGroup::RaycastsOn(const SceneObject& object) {
    return ForEachGroupOn(object, [](const CanvasGroup& g) { return g.blocksRaycasts; });
}

bool CanvasGroup::RaycastsAt(const SceneObject& object) {
    bool on = true;
    // The assignment both records the flag and returns it, so the first false ends the walk and
    // remains the answer.
    ForEachGroupUp(object, [&](const CanvasGroup& g) { return on = g.blocksRaycasts; });
    return on;
}

bool CanvasGroup::InteractableAt(const SceneObject& object) {
    bool on = true;
    ForEachGroupUp(object, [&](const CanvasGroup& g) { return on = g.interactable; });
    return on;
}

}  // namespace engine
