/*
 * Checks that the ui_tween helpers bring alpha, colour, fill and anchored position to their end
 * values, and that a tween belongs to the component it changes. The fixture puts the components on
 * one panel, and the tests start tweens and step time.
 */
#include "engine/ui/UiTweens.h"

#include <gtest/gtest.h>

#include "engine/tween/TweenEngine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine {
namespace {

class UiTweensTest : public testsupport::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        object = AddElement("Panel", {100, 100});
        group = object->AddComponent<CanvasGroup>();
        image = object->AddComponent<Image>();
        rect = object->GetComponent<RectTransform>();
        StepFrames(1);
    }

    SceneObject* object = nullptr;
    CanvasGroup* group = nullptr;
    Image* image = nullptr;
    RectTransform* rect = nullptr;
};

TEST_F(UiTweensTest, EachTweenReachesItsEndValue) {
    TweenEngine& tweens = engine.Tweens();
    ui_tween::Fade(tweens, group, 0.25f, 0.5f);
    ui_tween::Colour(tweens, image, Color{1, 0, 0, 1}, 0.5f);
    ui_tween::Fill(tweens, image, 0.5f, 0.5f);
    ui_tween::AnchorPos(tweens, rect, {30, 40}, 0.5f);
    // Longer than the 0.5 s tweens, so they have finished and the end values can be compared
    // directly.
    StepSeconds(0.6);
    EXPECT_FLOAT_EQ(group->alpha, 0.25f);
    EXPECT_EQ(image->color, (Color{1, 0, 0, 1}));
    EXPECT_FLOAT_EQ(image->fillAmount, 0.5f);
    EXPECT_EQ(rect->anchoredPosition, Vector2(30, 40));
    ui_tween::Fade(tweens, static_cast<Graphic*>(image), 0, 0.5f);
    // Changes y alone: x keeps the 30 reached by the tween before.
    ui_tween::AnchorPosY(tweens, rect, -10, 0.5f);
    StepSeconds(0.6);
    EXPECT_FLOAT_EQ(image->color.a, 0);
    EXPECT_EQ(rect->anchoredPosition, Vector2(30, -10));
}

TEST_F(UiTweensTest, TweensTargetTheirComponent) {
    TweenEngine& tweens = engine.Tweens();
    ui_tween::Fade(tweens, group, 0, 1);
    ui_tween::Fill(tweens, image, 0, 1);
    EXPECT_TRUE(tweens.IsTweening(group));
    // Kill goes by target and returns how many it stopped; the group's tween on the same object
    // runs on.
    EXPECT_EQ(tweens.Kill(image), 1);
    scene.Destroy(object);
    StepSeconds(0.5);  // the group's tween dies with it, never touching freed memory
    EXPECT_EQ(tweens.ActiveCount(), 0);
    // The cast says which Fade is meant, as a bare nullptr has no component type. A null target is
    // refused at the call, not at the first step.
    EXPECT_THROW(ui_tween::Fade(tweens, static_cast<CanvasGroup*>(nullptr), 0, 1),
                 std::invalid_argument);
}

}  // namespace
}  // namespace engine
