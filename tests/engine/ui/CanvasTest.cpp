/*
 * Checks how a canvas derives its scale and size from the screen, and how canvas groups combine
 * along the parent chain. A scaler turns pixel dimensions into one factor, and the canvas divides
 * the screen by it to get its size in units. Group alpha is a product over the ancestors, while
 * the raycast and interactable flags behave as a logical AND over them.
 */
#include "engine/ui/Canvas.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/render/RenderWorld.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "tests/support/EngineFixture.h"

namespace engine {
namespace {

using CanvasTest = testsupport::EngineFixture;

TEST_F(CanvasTest, ScalerFactorBlendsWidthAndHeightInLogSpace) {
    struct Case {
        int width, height;
        float match, expected;
    };
    // Match 0 takes the width ratio, 1 the height ratio, and 0.5 their geometric mean. With 1536 x
    // 2048 the ratios to 1080 x 1920 are 1.42222 and 1.06667, and the square root of their product
    // is 1.23168; a plain average would give 1.24444.
    const Case cases[] = {
        {1080, 1920, 0, 1},        {1080, 1920, 1, 1},        {1080, 1920, 0.5f, 1},
        {540, 960, 0, 0.5f},       {540, 960, 1, 0.5f},       {540, 960, 0.5f, 0.5f},
        {1080, 2160, 0, 1},        {1080, 2160, 1, 1.125f},   {1080, 2160, 0.5f, 1.06066f},
        {1536, 2048, 0, 1.42222f}, {1536, 2048, 1, 1.06667f}, {1536, 2048, 0.5f, 1.23168f},
        {2160, 1920, 0, 2},        {2160, 1920, 1, 1},        {2160, 1920, 0.5f, 1.41421f},
    };
    auto* scaler = scene.CreateObject("Canvas")->AddComponent<CanvasScaler>();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " match " << c.match);
        scaler->SetMatch(c.match);
        EXPECT_NEAR(scaler->ScaleFactorFor(c.width, c.height), c.expected, 1e-4f);
    }
}

TEST_F(CanvasTest, CanvasSizeComesFromTheScreenAndScaler) {
    engine.Module<RenderWorld>().SetScreenSize(1080, 2160);
    SceneObject* root = scene.CreateObject("Canvas");
    auto* canvas = root->AddComponent<Canvas>();
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1);  // no scaler: pixels
    auto* scaler = root->AddComponent<CanvasScaler>();
    // Matching height gives 2160 / 1920 = 1.125, so the canvas is 1080 / 1.125 = 960 units wide
    // and 1920 high.
    scaler->SetMatch(1);
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1.125f);
    EXPECT_NEAR(canvas->Size().x, 960, 1e-3f);
    EXPECT_NEAR(canvas->Size().y, 1920, 1e-3f);
}

TEST_F(CanvasTest, ScalerRejectsBadSettings) {
    auto* scaler = scene.CreateObject("Canvas")->AddComponent<CanvasScaler>();
    EXPECT_THROW(scaler->SetMatch(1.5f), std::invalid_argument);
    EXPECT_THROW(scaler->SetMatch(-0.1f), std::invalid_argument);
    EXPECT_THROW(scaler->SetReferenceResolution({0, 1920}), std::invalid_argument);
    EXPECT_THROW(scaler->SetConstantFactor(0), std::invalid_argument);
    // A rejected value must leave the earlier setting in place.
    EXPECT_FLOAT_EQ(scaler->Match(), 0);  // unchanged
}

TEST_F(CanvasTest, GroupsMultiplyDownTheTree) {
    SceneObject* root = scene.CreateObject("Canvas");
    SceneObject* panel = scene.CreateObject("Panel", root);
    SceneObject* leaf = scene.CreateObject("Leaf", panel);
    auto* outer = root->AddComponent<CanvasGroup>();
    auto* inner = panel->AddComponent<CanvasGroup>();
    auto* graphic = leaf->AddComponent<Graphic>();
    graphic->color.a = 0.8f;
    outer->alpha = 0.5f;
    inner->alpha = 0.5f;
    // 0.8 * 0.5 * 0.5 = 0.2; without the inner group it is 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(graphic->EffectiveAlpha(), 0.2f);
    inner->SetEnabled(false);  // a disabled group does not count
    EXPECT_FLOAT_EQ(graphic->EffectiveAlpha(), 0.4f);
    inner->SetEnabled(true);

    EXPECT_TRUE(CanvasGroup::RaycastsAt(*leaf));
    EXPECT_TRUE(CanvasGroup::InteractableAt(*leaf));
    outer->blocksRaycasts = false;  // the parent's false wins over the child's true
    outer->interactable = false;
    EXPECT_FALSE(CanvasGroup::RaycastsAt(*leaf));
    EXPECT_FALSE(CanvasGroup::InteractableAt(*leaf));
    outer->blocksRaycasts = true;
    outer->interactable = true;
    inner->interactable = false;
    EXPECT_TRUE(CanvasGroup::RaycastsAt(*leaf));
    EXPECT_FALSE(CanvasGroup::InteractableAt(*leaf));
    // The lookup goes from an object upwards, so a group on the panel has no say over the root.
    EXPECT_TRUE(CanvasGroup::InteractableAt(*root));
}

}  // namespace
}  // namespace engine
