// How the renderer lays out a frame: the cameras' worlds at the rendering resolution scaled up
// into the play area, the UI at full resolution over them, and the sides of a wide frame filled.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/PlayArea.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/EngineFixture.h"

namespace engine {
namespace {

constexpr float kTolerance = 8 / 255.0f;
constexpr Color kBackground{0.1f, 0.2f, 0.8f, 1};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kSides{0.2f, 0.9f, 0.3f, 1};

// A renderer on SDL's offscreen driver (core GL 3.3 or GLES 3.0) with an orthographic camera of
// 10 pixels per unit at full resolution and a canvas of one unit per pixel.
class RendererFrameTest : public testsupport::EngineFixture,
                          public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        if (std::string_view(GetParam()) == "es") setenv("BLOBROAD_GL", "es", 1);
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    }
    void TearDown() override {
        renderer.reset();
        platform.Shutdown();
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        unsetenv("BLOBROAD_GL");
    }

    /// A frame of width x height pixels whose play area is at most 3:4.
    bool Open(int width, int height) {
        PlatformConfig config;
        config.width = width;
        config.height = height;
        config.openGL = true;
        if (!platform.Init(config)) return false;
        renderer = std::make_unique<Renderer>(engine);
        std::string error;
        EXPECT_TRUE(renderer->Init(platform.NativeWindow(), width, height, &error)) << error;
        engine.Module<RenderWorld>().SetFrame(width, height, PlayArea::Fit(width, height, 0.75f));
        SceneObject* o = scene.CreateObject("camera");
        o->SetPosition({0, 0, -10});
        auto* camera = o->AddComponent<Camera>();
        camera->SetOrthographic(true, float(height) / 20.0f);
        camera->SetBackgroundColor(kBackground);
        canvas = scene.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        return true;
    }
    /// A white world quad from x0 to x1 (world units), the camera's full height.
    void AddWorldBar(float x0, float x1) {
        SceneObject* o = scene.CreateObject("bar");
        o->SetPosition({(x0 + x1) / 2, 0, 0});
        auto* sprite = o->AddComponent<SpriteRenderer>();
        sprite->size = {x1 - x0, 100};
        sprite->color = kWhite;
    }
    /// A red UI image of `size` pixels centred on the screen.
    void AddImage(Vector2 size) {
        SceneObject* o = scene.CreateObject("Image", canvas);
        o->AddComponent<RectTransform>()->sizeDelta = size;
        o->AddComponent<Image>()->color = kRed;
    }
    void Frame() {
        StepFrames(1);
        renderer->Render();
        pixels = renderer->ReadPixels();
        ASSERT_EQ(pixels.size(), size_t(renderer->Width()) * size_t(renderer->Height()) * 4);
    }
    /// The pixel at (x, y) of the whole frame, from the bottom left.
    Color PixelAt(int x, int y) const {
        const int w = renderer->Width(), h = renderer->Height();
        const uint8_t* p = &pixels[(size_t(h - 1 - y) * size_t(w) + size_t(x)) * 4];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};
    }
    static bool Near(const Color& a, const Color& b) {
        return std::abs(a.r - b.r) <= kTolerance && std::abs(a.g - b.g) <= kTolerance &&
               std::abs(a.b - b.b) <= kTolerance;
    }

    Platform platform;  // declared before the renderer: outlives it
    std::unique_ptr<Renderer> renderer;
    SceneObject* canvas = nullptr;
    std::vector<uint8_t> pixels;
};

// A bar two pixels wide (columns 32 and 33) is crisp at full resolution and spread over its
// neighbours when the world is drawn at half resolution; the UI image's edge (columns 11 | 12)
// stays crisp at both.
TEST_P(RendererFrameTest, TheWorldDrawsAtTheRenderScaleAndTheUiAtFullResolution) {
    if (!Open(64, 96)) GTEST_SKIP() << "no SDL offscreen video with OpenGL here";
    AddWorldBar(0, 0.2f);
    AddImage({40, 20});  // columns 12 to 51, rows 38 to 57
    const int row = 20;  // under the image
    for (const float scale : {1.0f, 0.5f}) {
        SCOPED_TRACE(scale);
        engine.Quality().renderScale = scale;
        Frame();
        EXPECT_EQ(renderer->SceneWidth(), int(64 * scale));
        EXPECT_EQ(renderer->SceneHeight(), int(96 * scale));
        EXPECT_EQ(renderer->Width(), 64);
        EXPECT_TRUE(Near(PixelAt(32, row), kWhite) || scale < 1);
        const bool crisp = Near(PixelAt(31, row), kBackground) && Near(PixelAt(33, row), kWhite) &&
                           Near(PixelAt(34, row), kBackground);
        EXPECT_EQ(crisp, scale == 1.0f) << "the bar's edges are sharp only at full resolution";
        EXPECT_TRUE(Near(PixelAt(11, 48), kBackground));
        EXPECT_TRUE(Near(PixelAt(12, 48), kRed));
        EXPECT_TRUE(Near(PixelAt(51, 48), kRed));
        EXPECT_TRUE(Near(PixelAt(52, 48), kBackground));
    }
}

// A slanted edge of a world quad (white on the background) gets intermediate pixels along it at
// every render scale: smoothed at full resolution, filtered and smoothed when scaled up.
TEST_P(RendererFrameTest, ASlantedEdgeIsSmoothAtEveryRenderScale) {
    if (!Open(64, 96)) GTEST_SKIP() << "no SDL offscreen video with OpenGL here";
    SceneObject* o = scene.CreateObject("slanted");
    o->SetEulerAngles({0, 0, 20});
    auto* sprite = o->AddComponent<SpriteRenderer>();
    sprite->size = {3, 100};
    sprite->color = kWhite;
    for (const float scale : {1.0f, 0.75f, 0.5f}) {
        SCOPED_TRACE(scale);
        engine.Quality().renderScale = scale;
        Frame();
        int smoothRows = 0;
        for (int y = 20; y < 76; ++y) {
            bool between = false;
            for (int x = 0; x < 64; ++x) {
                const Color c = PixelAt(x, y);
                between = between || (c.r > 0.25f && c.r < 0.85f);
            }
            smoothRows += between;
        }
        EXPECT_GE(smoothRows, 50) << "rows of 56 with pixels between the quad and the background";
    }
}

// A 96 x 64 frame is wider than 3:4: the play area is 48 x 64 at x 24. The camera's world and
// the canvas are there (the canvas is 48 wide, its centre at the frame's centre), the sides show
// the sides colour, the read-back keeps the whole frame, and the render scale applies to the
// area.
TEST_P(RendererFrameTest, AWideFrameDrawsTheGameInThePlayAreaAndFillsTheSides) {
    if (!Open(96, 64)) GTEST_SKIP() << "no SDL offscreen video with OpenGL here";
    engine.Module<RenderWorld>().sidesColor = kSides;
    AddImage({10, 10});  // columns 43 to 52 of the frame
    engine.Quality().renderScale = 0.5f;
    Frame();
    EXPECT_EQ(renderer->Width(), 96);
    EXPECT_EQ(renderer->Height(), 64);
    EXPECT_EQ(renderer->SceneWidth(), 24);
    EXPECT_EQ(renderer->SceneHeight(), 32);
    EXPECT_EQ(canvas->GetComponent<Canvas>()->Size(), Vector2(48, 64));
    for (const int x : {0, 23, 72, 95})
        EXPECT_TRUE(Near(PixelAt(x, 10), kSides)) << "side column " << x;
    for (const int x : {24, 30, 65, 71})
        EXPECT_TRUE(Near(PixelAt(x, 10), kBackground)) << "play-area column " << x;
    EXPECT_TRUE(Near(PixelAt(42, 32), kBackground));
    EXPECT_TRUE(Near(PixelAt(43, 32), kRed));
    EXPECT_TRUE(Near(PixelAt(52, 32), kRed));
    EXPECT_TRUE(Near(PixelAt(53, 32), kBackground));
}

INSTANTIATE_TEST_SUITE_P(Contexts, RendererFrameTest, ::testing::Values("core", "es"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace engine
