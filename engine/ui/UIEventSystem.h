// UIEventSystem: turns the pointer into UI events each frame. It hit-tests the graphics with
// raycastTarget of every active canvas in draw order (higher sortOrder canvases first; within a
// canvas later in depth-first order is on top), skipping subtrees whose canvas groups turn
// hit-testing off, and sends down / up / click / drag to the nearest handler on the hit object or
// its parents. Moving a press by dragThreshold pixels or more turns it into a drag: no click.
// The PointerInput is not owned and must outlive this component (or be reset to null).
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

class Canvas;
class Graphic;
class PointerInput;

class UIEventSystem : public Component {
public:
    /// Distance a press must move to become a drag, pixels.
    float dragThreshold = 10;

    void SetPointerInput(PointerInput* pointer) { pointer_ = pointer; }
    PointerInput* GetPointerInput() const { return pointer_; }

    /// The topmost hit graphic at a screen point (pixels, bottom-left origin), or nullptr.
    Graphic* Raycast(const Vector2& screenPixels);
    /// The object of the current press's hit, or nullptr when not pressed.
    SceneObject* PressedObject() const { return press_.Get(); }
    bool Dragging() const { return dragging_; }

    void Awake() override;
    void Update() override;

private:
    void CollectCanvases(SceneObject& object);
    Graphic* RaycastUnder(SceneObject& object, const Vector2& canvasPoint) const;
    void Press(const Vector2& position);
    void Move(const Vector2& position);
    void Release(const Vector2& position);

    PointerInput* pointer_ = nullptr;
    std::vector<Canvas*> canvases_;  // scratch, refilled per raycast; capacity kept
    Ref<SceneObject> press_;         // hit object of the current press
    Ref<Component> downHandler_, clickHandler_, dragHandler_;
    PointerEventData data_;
    bool pressed_ = false;
    bool dragging_ = false;
    bool clickEligible_ = false;
};

}  // namespace engine
