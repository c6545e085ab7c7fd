// Pointer handler interfaces: a component implementing one receives that pointer event from the
// UIEventSystem when it sits on the hit object or one of its parents (the nearest one wins).
#pragma once

#include "engine/core/Math.h"

namespace engine {

class SceneObject;

/// One pointer event. Positions are screen pixels, bottom-left origin.
struct PointerEventData {
    Vector2 position{0, 0};
    Vector2 pressPosition{0, 0};
    /// Movement since the previous frame, pixels.
    Vector2 delta{0, 0};
    /// The object whose graphic was hit (at the press for up, click and drag); may be null on up.
    SceneObject* hitObject = nullptr;
    bool dragging = false;
};

class IPointerDownHandler {
public:
    virtual void OnPointerDown(const PointerEventData& data) = 0;

protected:
    ~IPointerDownHandler() = default;
};

/// Receives the release of a press that it received the down of (or whose handler chain it is in).
class IPointerUpHandler {
public:
    virtual void OnPointerUp(const PointerEventData& data) = 0;

protected:
    ~IPointerUpHandler() = default;
};

/// A press and release over the same handler, without a drag in between.
class IPointerClickHandler {
public:
    virtual void OnPointerClick(const PointerEventData& data) = 0;

protected:
    ~IPointerClickHandler() = default;
};

/// Once the pointer moves beyond the drag threshold: begin, a drag each frame it moves, end.
class IDragHandler {
public:
    virtual void OnBeginDrag(const PointerEventData& /*data*/) {}
    virtual void OnDrag(const PointerEventData& data) = 0;
    virtual void OnEndDrag(const PointerEventData& /*data*/) {}

protected:
    ~IDragHandler() = default;
};

}  // namespace engine
