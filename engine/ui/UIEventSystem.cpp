/*
 * Update walks one press at a time through Press, Move and Release. Press hit-tests the canvases
 * and keeps the hit object with its down, click and drag handlers; the later steps work from those
 * references and recheck them, since a handler may be disabled or gone by then. Keyboard focus is
 * handled after the pointer, so a press that ends an edit does so before the frame's typing is
 * delivered.
 */
#include "engine/ui/UIEventSystem.h"

#include <glm/geometric.hpp>

#include "engine/core/Scene.h"
#include "engine/platform/KeyboardInput.h"
#include "engine/platform/PointerInput.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"

namespace engine {
namespace {

// The nearest active, enabled component implementing H on `object` or its parents.
template <class H>
Component* FindHandler(SceneObject* object) {
    // A null object skips the loop, so a press on empty space ends up with null handlers.
    for (SceneObject* o = object; o; o = o->Parent()) {
        for (int i = 0; i < o->ComponentCount(); ++i) {
            Component* c = o->ComponentAt(i);
            if (c->IsActiveAndEnabled() && dynamic_cast<H*>(c)) return c;
        }
    }
    return nullptr;
}

// A handler kept from the press, if it still exists and is active.
Component* Live(const Ref<Component>& handler) {
    Component* c = handler.Get();
    return c && c->IsActiveAndEnabled() ? c : nullptr;
}

}  // namespace

void UIEventSystem::Awake() {
    canvases_.reserve(8);
}

// Each later hit overwrites `top`, so children win over their parent's graphics and later siblings
// over earlier ones.
Graphic* UIEventSystem::RaycastUnder(SceneObject& object, const Vector2& canvasPoint) const {
    if (!object.ActiveInHierarchy() || !CanvasGroup::RaycastsOn(object)) return nullptr;
    Graphic* top = nullptr;
    for (int i = 0; i < object.ComponentCount(); ++i) {
        auto* g = dynamic_cast<Graphic*>(object.ComponentAt(i));
        if (g && g->raycastTarget && g->IsActiveAndEnabled() && g->HitTest(canvasPoint)) top = g;
    }
    for (int i = 0; i < object.ChildCount(); ++i)
        if (Graphic* g = RaycastUnder(*object.Child(i), canvasPoint)) top = g;
    return top;
}

Graphic* UIEventSystem::Raycast(const Vector2& screenPixels) {
    Canvas::CollectInDrawOrder(GetScene(), canvases_);
    // Counts down from the canvas drawn last; the test comes before the decrement, so an empty
    // list never wraps the unsigned index.
    for (size_t i = canvases_.size(); i-- > 0;) {
        Canvas* canvas = canvases_[i];
        if (Graphic* g = RaycastUnder(canvas->Owner(), canvas->ScreenToCanvas(screenPixels)))
            return g;
    }
    return nullptr;
}

InputField* UIEventSystem::FocusedField() const {
    InputField* field = focused_.Get();
    return field && field->IsFocused() ? field : nullptr;
}

void UIEventSystem::SetFocusedField(InputField* field) {
    InputField* previous = focused_.Get();
    if (previous == field) return;
    // Stored before the callbacks, so a nested call for the same field returns early.
    focused_ = field;
    if (previous) previous->Unfocus();
    if (field && !field->IsFocused()) field->Focus();
}

void UIEventSystem::Update() {
    if (pointer_) {
        const Vector2 position = pointer_->ScreenPosition();
        // These three steps run in order within one frame, so a press and release that arrive
        // together still give a full down, up and click.
        if (pointer_->DownThisFrame() && !pressed_) Press(position);
        if (pressed_) Move(position);
        if (pointer_->UpThisFrame() && pressed_) Release(position);
    }
    UpdateFocus();
}

// The focused field gets this frame's typing; the platform shows text input while one is.
void UIEventSystem::UpdateFocus() {
    InputField* field = FocusedField();
    if (!field) focused_ = nullptr;
    if (field && keyboard_) field->ProcessKeyboard(*keyboard_);
    // Focus is asked for again because the typing just processed may have ended the edit.
    if (keyboard_) keyboard_->SetTextInputWanted(FocusedField() != nullptr);
}

void UIEventSystem::Press(const Vector2& position) {
    Graphic* hit = Raycast(position);
    SceneObject* object = hit ? &hit->Owner() : nullptr;
    // A press off the edited field ends its edit.
    if (InputField* field = FocusedField()) {
        const SceneObject& owner = field->Owner();
        // A press on the field's own object or one of its descendants keeps the edit going.
        if (!object || (object != &owner && !object->IsChildOf(&owner))) SetFocusedField(nullptr);
    }
    press_ = object;
    pressed_ = true;
    dragging_ = false;
    clickEligible_ = true;
    data_ = PointerEventData{position, position, {0, 0}, object, false};
    downHandler_ = FindHandler<IPointerDownHandler>(object);
    clickHandler_ = FindHandler<IPointerClickHandler>(object);
    dragHandler_ = FindHandler<IDragHandler>(object);
    if (Component* c = Live(downHandler_))
        dynamic_cast<IPointerDownHandler*>(c)->OnPointerDown(data_);
}

void UIEventSystem::Move(const Vector2& position) {
    data_.delta = position - data_.position;
    data_.position = position;
    // Measured from the press position, not the last one: with a threshold of 10, moving to offset
    // (6, 0) and then (6, 8) starts a drag at length 10. Moving back does not make the press a
    // click again.
    if (!dragging_ && glm::length(position - data_.pressPosition) >= dragThreshold) {
        dragging_ = true;
        clickEligible_ = false;
        data_.dragging = true;
        if (Component* c = Live(dragHandler_)) dynamic_cast<IDragHandler*>(c)->OnBeginDrag(data_);
    }
    // The frame that begins a drag also sends OnDrag when the pointer moved in it.
    if (dragging_ && (data_.delta.x != 0 || data_.delta.y != 0))
        if (Component* c = Live(dragHandler_)) dynamic_cast<IDragHandler*>(c)->OnDrag(data_);
}

void UIEventSystem::Release(const Vector2& position) {
    data_.position = position;
    data_.hitObject = press_.Get();
    // The up goes to the handler chain of the pressed object, wherever the pointer is now.
    if (Component* c = FindHandler<IPointerUpHandler>(press_.Get()))
        dynamic_cast<IPointerUpHandler*>(c)->OnPointerUp(data_);
    // A click needs the release to be over the same handler as the press. The hit graphics
    // themselves may differ, such as two children of one button.
    if (clickEligible_ && clickHandler_) {
        Graphic* hit = Raycast(position);
        Component* over = FindHandler<IPointerClickHandler>(hit ? &hit->Owner() : nullptr);
        if (over && over == Live(clickHandler_))
            dynamic_cast<IPointerClickHandler*>(over)->OnPointerClick(data_);
    }
    if (dragging_)
        if (Component* c = Live(dragHandler_)) dynamic_cast<IDragHandler*>(c)->OnEndDrag(data_);
    // Cleared after the callbacks, so during them PressedObject() and Dragging() still describe
    // this press.
    pressed_ = false;
    dragging_ = false;
    press_ = nullptr;
    downHandler_ = clickHandler_ = dragHandler_ = nullptr;
}

}  // namespace engine
