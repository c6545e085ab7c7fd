// The UI canvas benchmark: a 1080 x 1920 reference canvas shown at 720 x 1280 with 100 images
// (rounded corners, some filled, a few rotated) and 30 texts over one camera, rendered offscreen.
// One image's fill and one label's colour change every frame, as a progress bar and a blinking
// hint would. Reports CPU ms per frame (median, p99), draw calls and heap allocations per frame.
// Skipped when no OpenGL surface can be made.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "bench/RenderedFrames.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

using engine::SceneObject;
using engine::Vector2;

constexpr int kWidth = 720, kHeight = 1280;

// Moves a progress bar and fades a label each frame.
class Animate : public engine::Component {
public:
    engine::Image* bar = nullptr;
    engine::Text* label = nullptr;
    void Update() override {
        const float t = float(GetTime().GameTime());
        bar->fillAmount = 0.5f + 0.5f * std::sin(t);
        label->color.a = 0.5f + 0.5f * std::cos(t * 3);
    }
};

void BuildUi(engine::Scene& scene) {
    SceneObject* cam = scene.CreateObject("MainCamera");
    cam->AddComponent<engine::Camera>()->SetClearFlags(engine::CameraClearFlags::SolidColor);

    SceneObject* root = scene.CreateObject("Canvas");
    root->AddComponent<engine::Canvas>();
    root->AddComponent<engine::CanvasScaler>();
    root->AddComponent<engine::RectTransform>();
    SceneObject* panel = scene.CreateObject("Panel", root);
    panel->AddComponent<engine::RectTransform>()->Stretch();
    panel->AddComponent<engine::CanvasGroup>()->alpha = 0.9f;

    engine::Image* bar = nullptr;
    for (int i = 0; i < 100; ++i) {
        SceneObject* o = scene.CreateObject("Image", panel);
        auto* rect = o->AddComponent<engine::RectTransform>();
        rect->sizeDelta = {180, 120};
        rect->anchoredPosition = {-450.0f + float(i % 6) * 180, -900.0f + float(i / 6) * 110};
        if (i % 10 == 3) o->SetLocalEulerAngles({0, 0, 15});
        auto* image = o->AddComponent<engine::Image>();
        image->color = {0.3f + 0.007f * float(i), 0.6f, 0.9f, 1};
        image->cornerRadius = 24;
        if (i % 7 == 0) image->fillMethod = engine::ImageFill::Horizontal;
        if (i % 11 == 0) image->fillMethod = engine::ImageFill::Radial360;
        image->fillAmount = 0.7f;
        if (!bar) bar = image;
    }
    engine::Text* label = nullptr;
    for (int i = 0; i < 30; ++i) {
        SceneObject* o = scene.CreateObject("Label", panel);
        auto* rect = o->AddComponent<engine::RectTransform>();
        rect->sizeDelta = {500, 80};
        rect->anchoredPosition = {-250.0f + float(i % 2) * 500, -870.0f + float(i / 2) * 120};
        auto* text = o->AddComponent<engine::Text>();
        text->fontSize = 44;
        text->SetText("Level " + std::to_string(i + 1) + " <color=#FFCC00>★ 3</color>");
        if (!label) label = text;
    }
    auto* animate = root->AddComponent<Animate>();
    animate->bar = bar;
    animate->label = label;
}

void BM_UiCanvas(benchmark::State& state) {
    bench::RunRenderedFrames(state, kWidth, kHeight, BuildUi, 60);
}
BENCHMARK(BM_UiCanvas)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
