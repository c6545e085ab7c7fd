/*
 * Launches the game on simulated screens and checks how the layout object classifies each one by
 * its width-to-height ratio, then picks a canvas reference, a suggested quality and a render
 * resolution. Each launch starts a new run and builds a scene with the layout component. The
 * one-time configuration is guarded by static state that outlives a run, so a test that wants it
 * to happen again must call FreshProcess before Launch. Classification and drag threshold belong
 * to the layout object and are worked out on every launch.
 */
#include "game/ui/LayoutManager.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UIEventSystem.h"
#include "game/ui/QualityManager.h"
#include "tests/game/data/UserTestScene.h"
#include "tests/support/GameFixture.h"

namespace {

using game::AspectRatio;
using game::LayoutManager;
using game::PixelSize;
using game::QualityManager;
using game::VisualQuality;

class LayoutManagerTest : public testsupport::GameFixture {
protected:
    // Launch assigns this anew each time. The scaler and event system below are assigned only by a
    // launch with `wire`, and stay null until then.
    LayoutManager* layout = nullptr;
    engine::CanvasScaler* scaler = nullptr;
    engine::UIEventSystem* events = nullptr;

    // The static state is cleared both before and after each test, so neither an earlier test nor
    // this one can leave a configuration that the next launch would keep.
    void SetUp() override {
        GameFixture::SetUp();
        FreshProcess();
    }
    void TearDown() override {
        FreshProcess();
        GameFixture::TearDown();
    }
    // Stands in for a process restart: it clears the init flag and the quality state, which NewRun
    // alone leaves in place.
    static void FreshProcess() {
        LayoutManager::SetIsInit(false);
        QualityManager::ResetQualityState();
    }

    /// Relaunches on a screen of width × height pixels and builds the layout object.
    /// With `wire`, the layout also gets a canvas scaler and an event system to set.
    void Launch(int width, int height, std::optional<float> dpi = std::nullopt, bool wire = false) {
        engine::ApplicationOptions options;
        options.width = width;
        options.height = height;
        options.dpi = dpi;
        // The options must be complete before this call, because the layout reads the screen size
        // and dpi of the new run.
        NewRun(options);
        Load([&](engine::Application& a) {
            auto s = testsupport::UserTestScene::Build(a);
            layout = s.object->AddComponent<LayoutManager>();
            if (wire) {
                scaler = s.object->AddComponent<engine::CanvasScaler>();
                events = s.object->AddComponent<engine::UIEventSystem>();
                layout->SetCanvasScaler(scaler);
                layout->SetEventSystem(events);
            }
        });
    }
};

// One table row: the screen size goes in, and the other fields are what the layout must derive
// from it.
struct ScreenCase {
    int width, height;
    AspectRatio aspect;
    PixelSize reference;
    VisualQuality suggested;
    PixelSize render;
};

TEST_F(LayoutManagerTest, ClassifiesEveryScreenAndConfiguresIt) {
    const PixelSize kDefaultReference{750, 1334};  // the canvas's reference before any match
    // The class comes from the ratio alone, while the suggested quality also depends on the pixel
    // count. For example, 720 x 1280 and 480 x 854 are both 9:16, yet they give Medium and Low.
    // Different screens can end at the same render size: 1200 x 2048 and 600 x 1024 both render at
    // 500 x 853.
    const std::vector<ScreenCase> cases = {
        {1080, 1920, AspectRatio::_9By16, {750, 1334}, VisualQuality::Medium, {655, 1164}},
        {720, 1280, AspectRatio::_9By16, {750, 1334}, VisualQuality::Medium, {554, 985}},
        {480, 854, AspectRatio::_9By16, {750, 1334}, VisualQuality::Low, {369, 657}},
        {1200, 2048, AspectRatio::_600By1024, {670, 1136}, VisualQuality::Medium, {500, 853}},
        {600, 1024, AspectRatio::_600By1024, {670, 1136}, VisualQuality::Low, {500, 853}},
        {960, 1600, AspectRatio::_3By5, {680, 1136}, VisualQuality::Medium, {480, 800}},
        {480, 800, AspectRatio::_3By5, {680, 1136}, VisualQuality::Low, {436, 727}},
        {1600, 2560, AspectRatio::_10By16, {780, 1136}, VisualQuality::High, {800, 1280}},
        {800, 1280, AspectRatio::_10By16, {780, 1136}, VisualQuality::Medium, {667, 1067}},
        {640, 960, AspectRatio::_2By3, {770, 1136}, VisualQuality::High, {640, 960}},
        {1536, 2048, AspectRatio::_3By4, {1024, 1136}, VisualQuality::High, {768, 1024}},
        {768, 1024, AspectRatio::_3By4, {1024, 1136}, VisualQuality::Medium, {768, 1024}},
        {1397, 2000, AspectRatio::_3By4_3, {1095, 1136}, VisualQuality::Medium, {978, 1400}},
        {1080, 2160, AspectRatio::_9By18, {750, 1334}, VisualQuality::High, {831, 1662}},
        {1080, 2220, AspectRatio::_9By18_5, {750, 1334}, VisualQuality::High, {831, 1708}},
        {1080, 2245, AspectRatio::_9By18_7, {750, 1334}, VisualQuality::High, {771, 1586}},
        {1080, 2280, AspectRatio::_9By19, {750, 1334}, VisualQuality::High, {771, 1629}},
        {1080, 2340, AspectRatio::_9By19_5, {750, 1334}, VisualQuality::High, {771, 1671}},
        // 0.5575 is in no row: the reference stays, 70 % of the screen, Medium.
        {446, 800, AspectRatio::None, kDefaultReference, VisualQuality::Medium, {312, 560}},
    };
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        // Without this, every row after the first would find the init flag set and skip the
        // configuration.
        FreshProcess();
        Launch(c.width, c.height);
        EXPECT_EQ(layout->aspectRatio(), c.aspect);
        EXPECT_EQ(layout->ReferenceResolution(), c.reference);
        EXPECT_EQ(QualityManager::PredefinedQuality(), c.suggested);
        EXPECT_EQ(layout->RenderResolution(), c.render);
        // The scale is expected from the whole-pixel render width, so 1080 x 1920 gives 655 /
        // 1080, about 0.606.
        EXPECT_FLOAT_EQ(Engine().Quality().renderScale,
                        static_cast<float>(c.render.width) / static_cast<float>(c.width));
        // The quality level and the frame rate are the same for every screen, whatever quality is
        // suggested.
        EXPECT_EQ(Engine().Quality().qualityLevel, 0);
        EXPECT_EQ(Engine().GetTime().TargetFrameRate(), 60);
    }
}

TEST_F(LayoutManagerTest, LogsTheScreenTheClassAndTheResolution) {
    // The capture has to exist before the launch, since the lines are written while the layout
    // loads.
    engine::LogCapture logs;
    Launch(1080, 2160);
    EXPECT_TRUE(logs.Contains("width : 1080  height : 2160"));
    EXPECT_TRUE(logs.Contains("ratio : 0.5"));
    EXPECT_EQ(logs.Count("9:18"), 1);
    EXPECT_TRUE(logs.Contains("SetResolution ==>  831 : 1662"));
}

TEST_F(LayoutManagerTest, DragThresholdTurnsCentimetresIntoPixels) {
    struct Case {
        float dpi;
        int pixels;
    };
    // 0.5 cm: 420 dpi gives 82.68 (truncated); a dpi of 0 falls back to 5.
    for (const Case& c : {Case{420, 82}, Case{160, 31}, Case{0, 5}}) {
        SCOPED_TRACE(c.dpi);
        // The init flag is not cleared between these launches, so the threshold must be computed
        // outside the one-time configuration.
        Launch(1080, 1920, c.dpi);
        EXPECT_EQ(layout->DragThreshold(), c.pixels);
    }
}

TEST_F(LayoutManagerTest, SetsTheCanvasScalerAndTheEventSystem) {
    Launch(1080, 2160, 420.0f, true);
    EXPECT_EQ(scaler->ReferenceResolution(), engine::Vector2(750, 1334));
    // The same truncated value as for 420 dpi in the test above, handed to the event system as a
    // float.
    EXPECT_EQ(events->dragThreshold, 82.0f);
    // A ratio in no row leaves the scaler as it was.
    FreshProcess();
    // This launch creates a new scaler, so 1080 x 1920 is its own starting value. The layout's
    // default reference of 750 x 1334 is not written to it.
    Launch(446, 800, std::nullopt, true);
    EXPECT_EQ(scaler->ReferenceResolution(), engine::Vector2(1080, 1920));
}

TEST_F(LayoutManagerTest, ConfigurationRunsOncePerProcess) {
    Launch(1080, 2160);
    ASSERT_TRUE(LayoutManager::IsInit());
    ASSERT_EQ(QualityManager::PredefinedQuality(), VisualQuality::High);

    // A second load, even on another screen, classifies again but keeps the configuration.
    Launch(480, 800);
    EXPECT_EQ(layout->aspectRatio(), AspectRatio::_3By5);
    EXPECT_EQ(layout->ReferenceResolution(), (PixelSize{680, 1136}));
    EXPECT_EQ(QualityManager::PredefinedQuality(), VisualQuality::High);
    EXPECT_EQ(layout->RenderResolution(), (PixelSize{0, 0}));
    EXPECT_FLOAT_EQ(Engine().Quality().renderScale, 1.0f);
}

}  // namespace
