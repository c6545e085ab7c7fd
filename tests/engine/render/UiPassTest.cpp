/*
 * Draws small UI scenes through the full renderer and checks single pixels of the frame read back.
 * SetUp brings up the platform, the renderer, a camera and a canvas, in that order; each test then
 * adds its widgets, calls Frame() once and compares samples from PixelAt with Near. Every test
 * runs once per GL context named at the bottom, and is skipped where no offscreen context can be
 * made. Sample points are worked out from the 64 by 96 screen, whose centre is (32, 48), so
 * changing its size means working them out again.
 */
#include "engine/render/gl/UiPass.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/EngineFixture.h"

namespace engine {
namespace {

constexpr int kWidth = 64, kHeight = 96;
// Eight steps of an 8-bit channel, which leaves room for rounding and small differences in
// blending.
constexpr float kTolerance = 8 / 255.0f;
constexpr Color kBackground{0.1f, 0.2f, 0.8f, 1};
constexpr Color kRed{1, 0, 0, 1};

// A renderer on SDL's offscreen driver (core GL 3.3 or GLES 3.0) showing a canvas of one pixel
// per unit over a camera's solid background.
class UiPassTest : public testsupport::EngineFixture,
                   public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        // Has to be set before the platform and renderer start; "core" leaves the variable alone.
        if (std::string_view(GetParam()) == "es") setenv("BLOBROAD_GL", "es", 1);
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        PlatformConfig config;
        config.width = kWidth;
        config.height = kHeight;
        config.openGL = true;
        // A skip here leaves SetUp at once and the test body does not run, but TearDown still
        // does, with `renderer` null.
        if (!platform.Init(config)) GTEST_SKIP() << "no SDL offscreen video with OpenGL here";
        renderer = std::make_unique<Renderer>(engine);
        std::string error;
        ASSERT_TRUE(renderer->Init(platform.NativeWindow(), kWidth, kHeight, &error)) << error;
        SceneObject* cameraObject = scene.CreateObject("camera");
        camera = cameraObject->AddComponent<Camera>();
        camera->SetClearFlags(CameraClearFlags::SolidColor);
        camera->SetBackgroundColor(kBackground);
        canvasObject = scene.CreateObject("Canvas");
        canvasObject->AddComponent<Canvas>();
    }
    void TearDown() override {
        // The renderer goes first, while the platform that owns its window is still up. The hint
        // and the variable are then cleared so that they don't carry over into the next test in
        // this process.
        renderer.reset();
        platform.Shutdown();
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        unsetenv("BLOBROAD_GL");
    }

    /// A `size` pixel image centred on the screen.
    Image* AddImage(Vector2 size, const Color& color = kRed) {
        SceneObject* o = scene.CreateObject("Image", canvasObject);
        o->AddComponent<RectTransform>()->sizeDelta = size;
        auto* image = o->AddComponent<Image>();
        image->color = color;
        return image;
    }
    std::vector<uint8_t> Frame() {
        // The engine's frame runs before the draw, so the picture reflects what the test has just
        // set up.
        StepFrames(1);
        renderer->Render();
        return renderer->ReadPixels();
    }
    /// The pixel at (x, y) pixels from the bottom left, as the canvas counts.
    static Color PixelAt(const std::vector<uint8_t>& pixels, int x, int y) {
        // Rows are stored top first, four bytes to a pixel: y = 0 reads row 95, y = 95 reads row
        // 0.
        const uint8_t* p = &pixels[(size_t(kHeight - 1 - y) * kWidth + size_t(x)) * 4];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};
    }
    // Alpha is not compared; PixelAt reports it as 1 whatever was read.
    static bool Near(const Color& a, const Color& b) {
        return std::abs(a.r - b.r) <= kTolerance && std::abs(a.g - b.g) <= kTolerance &&
               std::abs(a.b - b.b) <= kTolerance;
    }

    Platform platform;
    std::unique_ptr<Renderer> renderer;
    Camera* camera = nullptr;
    SceneObject* canvasObject = nullptr;
};

TEST_P(UiPassTest, ImageShowsItsColourInTheMiddle) {
    AddImage({40, 40});
    const auto pixels = Frame();
    EXPECT_TRUE(Near(PixelAt(pixels, 32, 48), kRed));
    EXPECT_TRUE(Near(PixelAt(pixels, 5, 5), kBackground));
}

TEST_P(UiPassTest, RoundedCornersAreTransparent) {
    AddImage({40, 40})->cornerRadius = 20;  // a disc
    const auto pixels = Frame();
    EXPECT_TRUE(Near(PixelAt(pixels, 32, 48), kRed));
    // The box spans x 12 to 52 and y 28 to 68. This pixel lies about 26 from the centre, beyond
    // the radius of 20, while (13, 48) lies about 18.5 from it.
    EXPECT_TRUE(Near(PixelAt(pixels, 13, 29), kBackground)) << "bottom-left corner of the box";
    EXPECT_TRUE(Near(PixelAt(pixels, 13, 48), kRed)) << "the disc's left edge stays";
}

TEST_P(UiPassTest, HalfHorizontalFillDrawsTheLeftHalf) {
    Image* image = AddImage({40, 20});
    image->fillMethod = ImageFill::Horizontal;
    image->fillAmount = 0.5f;
    const auto pixels = Frame();
    // The box spans x 12 to 52, so half the fill ends at x = 32, between the two samples.
    EXPECT_TRUE(Near(PixelAt(pixels, 20, 48), kRed));
    EXPECT_TRUE(Near(PixelAt(pixels, 44, 48), kBackground));
}

TEST_P(UiPassTest, RadialFillDrawsTheSweptQuarter) {
    Image* image = AddImage({40, 40});
    image->fillMethod = ImageFill::Radial360;
    image->fillAmount = 0.25f;
    const auto pixels = Frame();
    // Each sample sits 10 pixels off the centre on both axes, well inside its own quadrant.
    EXPECT_TRUE(Near(PixelAt(pixels, 42, 58), kRed)) << "top right";
    EXPECT_TRUE(Near(PixelAt(pixels, 22, 58), kBackground)) << "top left";
    EXPECT_TRUE(Near(PixelAt(pixels, 42, 38), kBackground)) << "bottom right";
}

TEST_P(UiPassTest, CanvasGroupAtZeroAlphaDrawsNothing) {
    AddImage({40, 40});
    // The group sits on the canvas object, so its alpha has to reach the child image.
    canvasObject->AddComponent<CanvasGroup>()->alpha = 0;
    const auto pixels = Frame();
    EXPECT_TRUE(Near(PixelAt(pixels, 32, 48), kBackground));
}

TEST_P(UiPassTest, CanvasesOffTheCameraMaskAreNotDrawn) {
    AddImage({40, 40});
    canvasObject->SetLayer(5);
    // Every bit but the canvas's layer stays set, so the camera still clears to its background.
    camera->SetCullingMask(~(1u << 5));
    const auto pixels = Frame();
    EXPECT_TRUE(Near(PixelAt(pixels, 32, 48), kBackground));
}

TEST_P(UiPassTest, HalfAlphaBlendsOverTheBackground) {
    AddImage({40, 40}, Color{1, 0, 0, 0.5f});
    const auto pixels = Frame();
    // Red over the background at half weight: (0.55, 0.1, 0.4).
    const Color want{(1 + kBackground.r) / 2, kBackground.g / 2, kBackground.b / 2, 1};
    EXPECT_TRUE(Near(PixelAt(pixels, 32, 48), want));
}

TEST_P(UiPassTest, TextDrawsSomePixels) {
    if (!FontLibrary::Find("DejaVu Sans")) GTEST_SKIP() << "fontconfig finds no font";
    SceneObject* o = scene.CreateObject("Label", canvasObject);
    o->AddComponent<RectTransform>()->sizeDelta = {64, 40};
    auto* text = o->AddComponent<Text>();
    text->fontSize = 24;
    text->color = Color{1, 1, 1, 1};
    text->SetText("HH");
    const auto pixels = Frame();
    int inked = 0;
    // Rows 28 to 67 are the label's 40 units of height, centred on 48.
    for (int y = 28; y < 68; ++y)
        for (int x = 0; x < kWidth; ++x)
            inked += PixelAt(pixels, x, y).r > 0.6f ? 1 : 0;
    EXPECT_GT(inked, 40);
    EXPECT_TRUE(Near(PixelAt(pixels, 2, 2), kBackground));
}

// The parameter doubles as the test name's suffix, so it must stay a valid, unique gtest name.
INSTANTIATE_TEST_SUITE_P(Contexts, UiPassTest, ::testing::Values("core", "es"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace engine
