/*
 * Checks the small helpers of Util without an engine: range mapping, replacing the alpha of a
 * colour, and readable class names.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/app/Util.h"

namespace utiltest {
// Gives TypeName a template instance whose argument has a namespace too.
template <class T>
struct Box {};
struct Item {};
}  // namespace utiltest

namespace {

using game::Util;

TEST(UtilTest, MapClampsToTheSourceRangeThenMapsLinearly) {
    struct Case {
        float value, fromSource, toSource, fromTarget, toTarget, expected;
    };
    // The share of the way through the source range is applied to the target range. For 0.25 in
    // the range 1 to 0 the share is (0.25 - 1) / (0 - 1) = 0.75, giving 75 in 0 to 100. For the
    // target 1 to -1 a share of 0.25 gives 1 + 0.25 * -2 = 0.5.
    const Case cases[] = {
        {0.5f, 0, 1, 10, 20, 15},  // inside
        {0.0f, 0, 1, 10, 20, 10},  // at the ends
        {1.0f, 0, 1, 10, 20, 20},
        {-3.0f, 0, 1, 10, 20, 10},   // below: clamped
        {7.0f, 0, 1, 10, 20, 20},    // above: clamped
        {0.25f, 0, 1, 1, -1, 0.5f},  // reversed target
        {2.0f, -2, 2, 0, 100, 100},  // negative source
        {0.25f, 1, 0, 0, 100, 75},   // reversed source: fromSource still maps to fromTarget
        {5.0f, 1, 0, 0, 100, 0},     // ... and clamps between its two ends
        {-1.0f, 1, 0, 0, 100, 100},
        {3.0f, 2, 2, 5, 9, 5},  // empty source range: fromTarget, not NaN
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "Map(" << c.value << ", " << c.fromSource << ", " << c.toSource << ", "
                     << c.fromTarget << ", " << c.toTarget << ")");
        EXPECT_NEAR(Util::Map(c.value, c.fromSource, c.toSource, c.fromTarget, c.toTarget),
                    c.expected, 1e-5f);
    }
}

TEST(UtilTest, GetAlphaZeroReplacesOnlyTheAlpha) {
    EXPECT_EQ(Util::GetAlphaZero({0.2f, 0.4f, 0.6f, 1.0f}, 0.0f),
              (engine::Color{0.2f, 0.4f, 0.6f, 0.0f}));
    // The second argument is the new alpha and need not be zero, whatever the name suggests.
    EXPECT_EQ(Util::GetAlphaZero(engine::Color::Clear(), 0.5f), (engine::Color{0, 0, 0, 0.5f}));
}

TEST(UtilTest, TypeNameIsTheClassNameWithoutItsNamespaces) {
    EXPECT_EQ(Util::TypeName(typeid(utiltest::Item)), "Item");
    // Only the namespace of the outer class is removed; the template argument keeps its own.
    EXPECT_EQ(Util::TypeName(typeid(utiltest::Box<utiltest::Item>)), "Box<utiltest::Item>");
    EXPECT_EQ(Util::TypeName(typeid(int)), "int");
}

}  // namespace
