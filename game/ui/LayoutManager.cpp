/*
 * Fits the game to the screen in Awake. The aspect ratio is classified first, because Configure
 * chooses the base size, the divisor and the visual quality from it; the drag threshold depends on
 * the dpi alone. Configure runs once per process, guarded by a static flag, while the frame rate,
 * reference resolution and drag threshold are handled for each instance. The table of aspects and
 * the switch in Configure go together: a new aspect needs a row in the one and a case in the
 * other.
 */
#include "game/ui/LayoutManager.h"

#include <array>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/runtime/Application.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UIEventSystem.h"
#include "game/app/BaseApplication.h"
#include "game/ui/QualityManager.h"
#include "game/ui/VisualQuality.h"

namespace game {

namespace {

struct AspectRow {
    const char* label;
    float target;  // width / height
    AspectRatio aspect;
    PixelSize reference;  // pixels
};

// Tested in this order; the first row within the tolerance wins.
constexpr std::array<AspectRow, 12> kAspectRows = {{
    {"9:16", 0.5625f, AspectRatio::_9By16, {750, 1334}},
    {"600:1024", 0.5859f, AspectRatio::_600By1024, {670, 1136}},
    {"3:5", 0.6f, AspectRatio::_3By5, {680, 1136}},
    {"10:16", 0.625f, AspectRatio::_10By16, {780, 1136}},
    {"2:3", 0.66666f, AspectRatio::_2By3, {770, 1136}},
    {"3:4", 0.75f, AspectRatio::_3By4, {1024, 1136}},
    {"3:4.3", 0.6985f, AspectRatio::_3By4_3, {1095, 1136}},
    {"9:18", 0.5f, AspectRatio::_9By18, {750, 1334}},
    {"9:18.5", 0.486f, AspectRatio::_9By18_5, {750, 1334}},
    {"9:18.7", 0.481f, AspectRatio::_9By18_7, {750, 1334}},
    {"9:19", 0.473f, AspectRatio::_9By19, {750, 1334}},
    {"9:19.5", 0.4618f, AspectRatio::_9By19_5, {750, 1334}},
}};

// The closest targets, 0.481 and 0.486, are 0.005 apart, so at most one row can match a ratio. A
// 1080 x 2340 screen gives 0.4615, which is 0.0003 from the 9:19.5 row.
constexpr float kRatioTolerance = 0.001f;
constexpr float kDirtyRatioChange = 0.01f;
constexpr int kTargetFrameRate = 60;
constexpr int kMinDragThreshold = 5;  // pixels, when the dpi gives 0

// Nearest integer, halves to even (the default rounding mode).
int RoundToInt(float v) {
    return static_cast<int>(std::lrint(v));
}

}  // namespace

bool LayoutManager::_isInit = false;

void LayoutManager::Awake() {
    GetEngine().GetTime().SetTargetFrameRate(kTargetFrameRate);
    SetCanvasResolution();
    SetDragThreshold();
    // A later instance in the same process skips this, so its own RenderResolution stays 0 x 0
    // although the engine keeps the render scale set earlier.
    if (!_isInit) Configure();
    _isInit = true;
}

void LayoutManager::SetCanvasResolution() {
    const engine::DeviceInfo& device = App().Platform().Device();
    const float ratio = static_cast<float>(device.width) / static_cast<float>(device.height);
    // The stored ratio starts at 0, so the first call on a normal screen counts as a change. Later
    // calls with nearly the same ratio keep the aspect and the reference resolution.
    _isDirty = std::fabs(ratio - _ratio) > kDirtyRatioChange;
    _ratio = ratio;
    if (!_isDirty) return;
    engine::Log("width : {}  height : {}", device.width, device.height);
    engine::Log("ratio : {}", ratio);
    // If no row matches, the aspect and the reference keep their former values, None and 750 x
    // 1334 on a first run, and the scaler is not touched. A 1080 x 2400 screen, ratio 0.45, ends
    // this way.
    for (const AspectRow& row : kAspectRows) {
        if (std::fabs(ratio - row.target) < kRatioTolerance) {
            engine::Log("{}", row.label);
            _aspectRatio = row.aspect;
            _referenceResolution = row.reference;
            if (_canvasScaler)
                _canvasScaler->SetReferenceResolution(
                    {float(row.reference.width), float(row.reference.height)});
            return;
        }
    }
}

void LayoutManager::SetDragThreshold() {
    const float dpi = App().Platform().Device().dpi;
    // Centimetres to pixels, with the fraction dropped: 0.5 cm at 320 dpi is 62.99, so 62. At the
    // default 0.5 cm, a dpi below 5.08 also comes out as 0 and takes the minimum.
    const int threshold = static_cast<int>(_dragThresholdCM * dpi / _inchToCm);
    _dragThreshold = threshold == 0 ? kMinDragThreshold : threshold;
    if (eventSystem) eventSystem->dragThreshold = float(_dragThreshold);
}

void LayoutManager::Configure() {
    engine::QualitySettings& settings = GetEngine().Quality();
    settings.qualityLevel = 0;
    const engine::DeviceInfo& device = App().Platform().Device();
    const int screenW = device.width;
    int w = screenW;
    int h = device.height;
    float d = 1.4f;
    VisualQuality q = QualityManager::PredefinedQuality();  // "unchanged" keeps it
    // Replaces the base size that is divided by d at the end. Branches that set only d keep the
    // device's own pixels as the base.
    auto size = [&](int width, int height, float divisor) {
        w = width;
        h = height;
        d = divisor;
    };
    // A 1080 x 1920 screen is 9:16 and wider than 720, so its base is 720 x 1280 and d is 1.1,
    // giving 655 x 1164. At 540 x 960 the base stays the screen's and d is 1.3, giving 415 x 738.
    switch (_aspectRatio) {
        case AspectRatio::_9By16:
            if (screenW > 720) {
                q = VisualQuality::Medium;
                size(720, 1280, 1.1f);
            } else {
                q = screenW > 480 ? VisualQuality::Medium : VisualQuality::Low;
                d = 1.3f;
            }
            break;
        case AspectRatio::_10By16:
            if (screenW > 800) {
                // The quality is left as predefined here, as it is for 2:3 below.
                size(800, 1280, 1.0f);
            } else {
                q = VisualQuality::Medium;
                d = 1.2f;
            }
            break;
        case AspectRatio::_3By5:
            if (screenW > 480) {
                q = VisualQuality::Medium;
                size(480, 800, 1.0f);
            } else {
                q = VisualQuality::Low;
                d = 1.1f;
            }
            break;
        case AspectRatio::_2By3:
            d = 1.0f;
            break;
        case AspectRatio::_3By4:
            q = screenW > 768 ? VisualQuality::High : VisualQuality::Medium;
            size(768, 1024, 1.0f);
            break;
        case AspectRatio::_600By1024:
            if (screenW > 600) {
                q = VisualQuality::Medium;
                size(600, 1024, 1.2f);
            } else {
                q = VisualQuality::Low;
                d = 1.2f;
            }
            break;
        case AspectRatio::_9By18:
            // From here down the tall aspects use a fixed base whatever the screen's width: 9:19.5
            // gives 1080 x 2340 divided by 1.4, so 771 x 1671.
            q = VisualQuality::High;
            size(1080, 2160, 1.3f);
            break;
        case AspectRatio::_9By18_5:
            q = VisualQuality::High;
            size(1080, 2220, 1.3f);
            break;
        case AspectRatio::_9By18_7:
            q = VisualQuality::High;
            size(1080, 2220, 1.4f);
            break;
        case AspectRatio::_9By19:
            q = VisualQuality::High;
            size(1080, 2280, 1.4f);
            break;
        case AspectRatio::_9By19_5:
            q = VisualQuality::High;
            size(1080, 2340, 1.4f);
            break;
        case AspectRatio::None:
        case AspectRatio::_3By4_3:
            q = VisualQuality::Medium;
            // The reduction is already in the base, hence the divisor of 1: 1080 x 2400 becomes
            // 756 x 1680.
            size(RoundToInt(static_cast<float>(w) * 0.7f), RoundToInt(static_cast<float>(h) * 0.7f),
                 1.0f);
            break;
    }
    QualityManager::SetPredefinedQuality(q);
    const int width = RoundToInt(static_cast<float>(w) / d);
    const int height = RoundToInt(static_cast<float>(h) / d);
    engine::Log("SetResolution ==>  {} : {}", width, height);
    // Full screen at width × height: the renderer draws the 3D view at this fraction of the
    // screen (the play area) and scales it up; it never draws above the screen's resolution.
    _renderResolution = {width, height};
    // The scale comes from the width alone: 655 / 1080 is about 0.61. It can exceed 1 where a
    // fixed base is wider than the screen, as 771 / 720 is. A width of 0 leaves the scale as it
    // was.
    if (screenW > 0) settings.renderScale = static_cast<float>(width) / static_cast<float>(screenW);
}

}  // namespace game
