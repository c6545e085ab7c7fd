// UIEventSystem: turns the pointer into UI events each frame. It hit-tests the graphics with
// raycastTarget of every active canvas in draw order (higher sortOrder canvases first; within a
// canvas later in depth-first order is on top), skipping subtrees whose canvas groups turn
// hit-testing off, and sends down / up / click / drag to the nearest handler on the hit object or
// its parents. Moving a press by dragThreshold pixels or more turns it into a drag: no click.
// It also keeps the focused InputField: a click on a field focuses it, a press anywhere else ends
// its edit, and while one is focused it gets each frame's typing from the KeyboardInput, which is
// told that text input is wanted. The PointerInput and KeyboardInput are not owned and must
// outlive this component (or be reset to null).
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

class Canvas;
class Graphic;
class InputField;
class KeyboardInput;
class PointerInput;

class UIEventSystem : public Component {
public:
    /// Distance a press must move to become a drag, pixels.
    float dragThreshold = 10;

    void SetPointerInput(PointerInput* pointer) { pointer_ = pointer; }
    PointerInput* GetPointerInput() const { return pointer_; }
    void SetKeyboard(KeyboardInput* keyboard) { keyboard_ = keyboard; }
    KeyboardInput* GetKeyboard() const { return keyboard_; }

    /// The input field being edited, or nullptr.
    InputField* FocusedField() const;
    /// Makes `field` the edited one (nullptr: none); the previous field's edit ends.
    void SetFocusedField(InputField* field);

    /// The topmost hit graphic at a screen point (pixels, bottom-left origin), or nullptr.
    Graphic* Raycast(const Vector2& screenPixels);
    /// The object of the current press's hit, or nullptr when not pressed.
    SceneObject* PressedObject() const { return press_.Get(); }
    bool Dragging() const { return dragging_; }

    void Awake() override;
    void Update() override;

private:
    Graphic* RaycastUnder(SceneObject& object, const Vector2& canvasPoint) const;
    void Press(const Vector2& position);
    void Move(const Vector2& position);
    void Release(const Vector2& position);
    void UpdateFocus();

    PointerInput* pointer_ = nullptr;
    KeyboardInput* keyboard_ = nullptr;
    Ref<InputField> focused_;
    std::vector<Canvas*> canvases_;  // scratch, refilled per raycast; capacity kept
    Ref<SceneObject> press_;         // hit object of the current press
    Ref<Component> downHandler_, clickHandler_, dragHandler_;
    PointerEventData data_;
    bool pressed_ = false;
    bool dragging_ = false;
    bool clickEligible_ = false;
};

}  // namespace engine
