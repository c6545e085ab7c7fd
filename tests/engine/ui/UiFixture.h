// A 540 x 960 screen showing a 1080 x 1920 canvas (half a pixel per canvas unit), an event
// system fed by a test pointer and keyboard, and helpers to add elements and tap them.
#pragma once

#include <string>

#include "engine/platform/KeyboardInput.h"
#include "engine/platform/PointerInput.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEventSystem.h"
#include "tests/support/EngineFixture.h"

namespace testsupport {

class UiFixture : public EngineFixture {
protected:
    static constexpr int kScreenWidth = 540, kScreenHeight = 960;

    void SetUp() override {
        engine.Module<engine::RenderWorld>().SetScreenSize(kScreenWidth, kScreenHeight);
        pointer.SetScreenSize(kScreenWidth, kScreenHeight);
        canvasObject = scene.CreateObject("Canvas");
        canvas = canvasObject->AddComponent<engine::Canvas>();
        canvasObject->AddComponent<engine::CanvasScaler>();
        canvasObject->AddComponent<engine::RectTransform>();
        events = scene.CreateObject("EventSystem")->AddComponent<engine::UIEventSystem>();
        events->SetPointerInput(&pointer);
        events->SetKeyboard(&keyboard);
    }

    /// A `size` (canvas units) element centred at `center` (canvas units from the canvas's
    /// centre) under `parent` (the canvas when null).
    engine::SceneObject* AddElement(const std::string& name, engine::Vector2 size,
                                    engine::Vector2 center = {0, 0},
                                    engine::SceneObject* parent = nullptr) {
        engine::SceneObject* o = scene.CreateObject(name, parent ? parent : canvasObject);
        auto* rect = o->AddComponent<engine::RectTransform>();
        rect->sizeDelta = size;
        rect->anchoredPosition = center;
        return o;
    }

    /// One frame with `text` typed (and the keys pressed).
    void Type(const std::string& text, bool backspace = false, bool enter = false) {
        pointer.BeginFrame();
        keyboard.BeginFrame();
        keyboard.TypeText(text);
        if (backspace) keyboard.KeyPressed(engine::Key::Backspace);
        if (enter) keyboard.KeyPressed(engine::Key::Enter);
        StepFrames(1);
    }
    /// Press and release at a canvas point (units from the canvas's centre), over two frames.
    void TapCanvas(engine::Vector2 point) {
        const float scale = canvas->ScaleFactor();
        const float x = kScreenWidth * 0.5f + point.x * scale;
        const float y = kScreenHeight * 0.5f - point.y * scale;  // the feed's origin: top left
        keyboard.BeginFrame();
        pointer.BeginFrame();
        pointer.PointerDown(x, y);
        StepFrames(1);
        keyboard.BeginFrame();
        pointer.BeginFrame();
        pointer.PointerUp();
        StepFrames(1);
    }
    /// Taps the centre of an element's rectangle on screen.
    void Tap(const engine::SceneObject* object) {
        const engine::UiRect r = object->GetComponent<engine::RectTransform>()->CanvasBounds();
        TapCanvas(r.Center() - canvas->Size() * 0.5f);
    }

    engine::PointerInput pointer;
    engine::KeyboardInput keyboard;
    engine::SceneObject* canvasObject = nullptr;
    engine::Canvas* canvas = nullptr;
    engine::UIEventSystem* events = nullptr;
};

}  // namespace testsupport
