/*
 * Checks how anchors, pivot, offset and size delta become a rectangle, and how scale and rotation
 * then act on it. Rect gives the layout in canvas units without scale or rotation, CanvasBounds
 * the box around the transformed shape, and ScreenRect the result in pixels. Expected values are
 * worked out by hand for a 1080 x 1920 unit canvas with the origin at the bottom left. Nodes are
 * changed and read back without stepping a frame, so results must follow the current fields.
 */
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include "engine/render/RenderWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "tests/support/EngineFixture.h"

namespace engine {
namespace {

void ExpectRect(const UiRect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3f);
    EXPECT_NEAR(r.y, y, 1e-3f);
    EXPECT_NEAR(r.width, w, 1e-3f);
    EXPECT_NEAR(r.height, h, 1e-3f);
}

// A 1080 x 1920 canvas (scale 1) with helpers to hang rect transforms under it.
class RectTransformTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        engine.Module<RenderWorld>().SetScreenSize(1080, 1920);
        root = scene.CreateObject("Canvas");
        canvas = root->AddComponent<Canvas>();
        // The root needs its own rect transform as the parent rectangle for the nodes; it is
        // expected to cover the canvas.
        root->AddComponent<RectTransform>();
    }
    RectTransform* Add(SceneObject* parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                       Vector2 position, Vector2 size) {
        auto* rt = scene.CreateObject("Node", parent)->AddComponent<RectTransform>();
        rt->anchorMin = anchorMin;
        rt->anchorMax = anchorMax;
        rt->pivot = pivot;
        rt->anchoredPosition = position;
        rt->sizeDelta = size;
        return rt;
    }
    SceneObject* root = nullptr;
    Canvas* canvas = nullptr;
};

TEST_F(RectTransformTest, AnchorPivotArithmetic) {
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, position, size;
        UiRect expected;
    };
    // Size is the anchor span times the parent size plus the size delta. The pivot point lies at
    // the pivot's fraction of the anchor span plus the position, and the rectangle starts pivot *
    // size before it. For "stretch inset" the width is 1080 - 40 = 1040 and x is 540 - 520 = 20;
    // for "left column" the height is 1920 - 100 = 1820 and y is 960 - 910 = 50.
    const Case cases[] = {
        {"stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 1080, 1920}},
        {"stretch inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, {20, 20, 1040, 1880}},
        {"stretch shifted", {0, 0}, {1, 1}, {0, 0}, {10, 5}, {0, 0}, {10, 5, 1080, 1920}},
        {"centred fixed",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {200, 100},
         {440, 910, 200, 100}},
        {"centred offset",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {30, -20},
         {200, 100},
         {470, 890, 200, 100}},
        {"pivot bottom-left at top-right",
         {1, 1},
         {1, 1},
         {0, 0},
         {-10, -10},
         {50, 50},
         {1070, 1910, 50, 50}},
        {"pivot top-right at top-right",
         {1, 1},
         {1, 1},
         {1, 1},
         {0, 0},
         {100, 50},
         {980, 1870, 100, 50}},
        {"bottom bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {0, 150}, {0, 30, 1080, 150}},
        {"left column", {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {120, -100}, {0, 50, 120, 1820}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Nodes from earlier cases stay under the root, so this also relies on siblings not
        // affecting each other.
        RectTransform* rt = Add(root, c.anchorMin, c.anchorMax, c.pivot, c.position, c.size);
        ExpectRect(rt->Rect(), c.expected.x, c.expected.y, c.expected.width, c.expected.height);
    }
}

TEST_F(RectTransformTest, NestedRectsFollowTheirParent) {
    RectTransform* panel = Add(root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400});
    // Its anchors span the lower-left half of the panel on both axes, so with no size delta it is
    // 200 x 200 at the panel's corner.
    RectTransform* quarter =
        Add(&panel->Owner(), {0, 0}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    RectTransform* dot =
        Add(&quarter->Owner(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 0}, {50, 50});
    ExpectRect(panel->Rect(), 340, 760, 400, 400);
    ExpectRect(quarter->Rect(), 340, 760, 200, 200);
    // The quarter's centre is (440, 860); moving 10 right and taking off half of 50 gives (425,
    // 835).
    ExpectRect(dot->Rect(), 425, 835, 50, 50);

    panel->anchoredPosition = {100, 0};  // children move with it
    ExpectRect(dot->Rect(), 525, 835, 50, 50);
}

TEST_F(RectTransformTest, ScaleAndRotationActAboutThePivot) {
    RectTransform* panel = Add(root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {200, 100});
    panel->Owner().SetLocalScale({2, 2, 1});
    ExpectRect(panel->Rect(), 540, 960, 200, 100);  // layout is unscaled
    // The pivot at (540, 960) stays put and the size doubles, so x reaches 940; that puts 900
    // inside and 950 outside.
    ExpectRect(panel->CanvasBounds(), 540, 960, 400, 200);
    EXPECT_TRUE(panel->ContainsCanvasPoint({900, 1100}));
    EXPECT_FALSE(panel->ContainsCanvasPoint({950, 1100}));

    // A child inherits the parent's scale.
    RectTransform* child = Add(&panel->Owner(), {0, 0}, {0, 0}, {0, 0}, {0, 0}, {10, 10});
    ExpectRect(child->CanvasBounds(), 540, 960, 20, 20);

    // A quarter turn about the bottom-left pivot swings the rectangle to the left.
    panel->Owner().SetLocalScale({1, 1, 1});
    panel->Owner().SetLocalEulerAngles({0, 0, 90});
    // The turn maps an offset (x, y) to (-y, x), so the height of 100 now extends left from 540 to
    // 440 and the width of 200 goes up.
    ExpectRect(panel->CanvasBounds(), 440, 960, 100, 200);
    EXPECT_TRUE(panel->ContainsCanvasPoint({500, 1100}));
    // This point was inside before the turn, so a test that ignored rotation would accept it.
    EXPECT_FALSE(panel->ContainsCanvasPoint({600, 1000}));
}

TEST_F(RectTransformTest, ScreenRectUsesTheCanvasScale) {
    engine.Module<RenderWorld>().SetScreenSize(540, 960);
    root->AddComponent<CanvasScaler>();  // reference 1080 x 1920: half a pixel per unit
    EXPECT_FLOAT_EQ(canvas->Size().x, 1080);
    EXPECT_FLOAT_EQ(canvas->Size().y, 1920);
    RectTransform* rt = Add(root, {1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 50});
    ExpectRect(rt->Rect(), 980, 1870, 100, 50);
    // Each canvas value is halved: 980 becomes 490, 1870 becomes 935, and the 100 x 50 size
    // becomes 50 x 25.
    ExpectRect(rt->ScreenRect(), 490, 935, 50, 25);
}

}  // namespace
}  // namespace engine
