/*
 * Checks that an image's hit test follows the shape it shows, not just its box. Each test changes
 * corner radius, fill or rotation on one shared image and probes single points through Hits.
 * Changes to those settings are expected to count at once, since no frame is stepped between
 * setting and probing.
 */
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

#include "tests/engine/ui/UiFixture.h"

namespace engine {
namespace {

// A 200 x 100 image in the middle of the canvas; points are canvas units from its centre.
class ImageTest : public testsupport::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        object = AddElement("Image", {200, 100});
        image = object->AddComponent<Image>();
        StepFrames(1);
    }
    bool Hits(Vector2 fromCenter) const {
        // HitTest takes points measured from the canvas corner, so half the canvas size is added
        // to move the origin.
        return image->HitTest(canvas->Size() * 0.5f + fromCenter);
    }

    SceneObject* object = nullptr;
    Image* image = nullptr;
};

TEST_F(ImageTest, RoundedCornersLeaveTheCornersOut) {
    image->cornerRadius = 30;
    EXPECT_TRUE(Hits({0, 0}));
    EXPECT_TRUE(Hits({-99, 0})) << "edge middle";
    // With radius 30 the arc's centre is (-70, 20); this point is 28 off on both axes, about 39.6
    // away and so outside.
    EXPECT_FALSE(Hits({-98, 48})) << "inside the box, outside the corner's arc";
    EXPECT_TRUE(Hits({-70 - 20, 20 + 20})) << "inside the arc (distance 28 from its centre)";
    image->cornerRadius = 500;  // clamped to 50: the ends are half discs
    // The arc's centre is now (-50, 0): this point is about 60 away, the next one 45, against a
    // radius of 50.
    EXPECT_FALSE(Hits({-95, 40}));
    EXPECT_TRUE(Hits({-95, 0}));
}

TEST_F(ImageTest, HorizontalFillNarrowsFromEitherSide) {
    image->fillMethod = ImageFill::Horizontal;
    // A quarter of 200 leaves x from -100 to -50, or 50 to 100 when filled from the right.
    image->fillAmount = 0.25f;  // 50 units shown
    EXPECT_TRUE(Hits({-60, 0}));
    EXPECT_FALSE(Hits({-40, 0}));
    image->fillFromRight = true;
    EXPECT_TRUE(Hits({60, 0}));
    EXPECT_FALSE(Hits({40, 0}));
    image->fillAmount = 0;
    EXPECT_FALSE(Hits({99, 0}));
}

// Radial fills sweep from straight up; a quarter clockwise covers the top-right quadrant.
TEST_F(ImageTest, RadialFillSweepsFromTheTop) {
    image->fillMethod = ImageFill::Radial360;
    struct Case {
        float amount;
        bool clockwise;
        Vector2 point;
        bool hit;
    };
    const Case cases[] = {
        {0.25f, true, {20, 20}, true},   {0.25f, true, {-20, 20}, false},
        {0.25f, true, {20, -20}, false}, {0.25f, false, {-20, 20}, true},
        {0.25f, false, {20, 20}, false}, {0.75f, true, {-20, -20}, true},
        {0.75f, true, {-20, 20}, false}, {1.0f, true, {-20, 20}, true},
        {0.0f, true, {20, 20}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.amount << (c.clockwise ? " cw " : " ccw ") << c.point.x
                                        << "," << c.point.y);
        image->fillAmount = c.amount;
        image->fillClockwise = c.clockwise;
        EXPECT_EQ(Hits(c.point), c.hit);
    }
}

TEST_F(ImageTest, RotationAndCornersCombine) {
    image->cornerRadius = 30;
    object->SetLocalEulerAngles({0, 0, 90});  // now 100 wide, 200 tall
    // This point lies outside the unturned box, whose half height is 50, so it hits only if the
    // rotation is applied.
    EXPECT_TRUE(Hits({0, 90}));
    EXPECT_FALSE(Hits({90, 0}));
    EXPECT_FALSE(Hits({48, 98})) << "a corner of the turned box";
}

}  // namespace
}  // namespace engine
