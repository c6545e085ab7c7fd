// LayoutManager: adapts the game to the device's screen at creation: classifies the aspect ratio,
// picks the UI reference resolution, lowers the rendering resolution, suggests a visual quality,
// sets the frame rate and the drag threshold. The chosen values go to the UI canvas's scaler and
// the UI event system when they are set, and stay readable here.
#pragma once

#include "game/app/Element.h"

namespace engine {
class CanvasScaler;
class UIEventSystem;
}  // namespace engine
#include "game/ui/AspectRatio.h"

namespace game {

/// A size in pixels.
struct PixelSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

class LayoutManager : public Element {
public:
    /// The one-time configuration (quality suggestion, rendering resolution) has run in this
    /// process. Tests clear it for a fresh process.
    static bool IsInit() { return _isInit; }
    static void SetIsInit(bool value) { _isInit = value; }

    AspectRatio aspectRatio() const { return _aspectRatio; }
    float ratio() const { return _ratio; }
    bool isDirty() const { return _isDirty; }
    /// The UI canvas's reference resolution, pixels.
    PixelSize ReferenceResolution() const { return _referenceResolution; }
    /// The UI canvas's scaling blend: 0 matches the reference width, 1 the height.
    float MatchWidthOrHeight() const { return _matchWidthOrHeight; }
    /// The UI drag threshold, pixels.
    int DragThreshold() const { return _dragThreshold; }
    /// The rendering resolution set by the configuration, pixels (0 × 0 before it runs).
    PixelSize RenderResolution() const { return _renderResolution; }

    float dragThresholdCM() const { return _dragThresholdCM; }
    void SetDragThresholdCM(float cm) { _dragThresholdCM = cm; }

    /// The UI canvas's scaler and event system (either may be null: that step is skipped).
    void SetCanvasScaler(engine::CanvasScaler* scaler) { _canvasScaler = scaler; }
    void SetEventSystem(engine::UIEventSystem* events) { eventSystem = events; }

    void Awake() override;

private:
    void SetCanvasResolution();
    void SetDragThreshold();
    void Configure();

    static constexpr float _inchToCm = 2.54f;
    static bool _isInit;

    bool _isDirty = false;
    float _ratio = 0;  // screen width / height
    AspectRatio _aspectRatio = AspectRatio::None;
    float _dragThresholdCM = 0.5f;              // centimetres
    PixelSize _referenceResolution{750, 1334};  // pixels
    float _matchWidthOrHeight = 0;              // 0 width .. 1 height
    int _dragThreshold = 10;                    // pixels
    PixelSize _renderResolution;                // pixels
    engine::CanvasScaler* _canvasScaler = nullptr;
    engine::UIEventSystem* eventSystem = nullptr;
};

}  // namespace game
