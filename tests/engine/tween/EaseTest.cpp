/*
 * Checks the easing function against a table of reference values and against a few properties the
 * table can't show. The table drives a parameterized test that gtest instantiates once per row,
 * and the clamping test walks the same rows again, so one added row gives a new curve both checks.
 * The other tests pass the optional arguments of EaseValue: the third is the overshoot of the Back
 * curves, the fourth the period of the Elastic ones. The tests share no state but the constant
 * table.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

namespace {

using engine::Ease;
using engine::EaseValue;

struct EaseCase {
    Ease ease;
    std::array<float, 5> values;  // at t = 0, 0.25, 0.5, 0.75, 1
};

// Values of the standard formulas (as published for each curve), computed independently.
const EaseCase kCases[] = {
    {Ease::Linear, {0.000000f, 0.250000f, 0.500000f, 0.750000f, 1.000000f}},
    {Ease::InSine, {0.000000f, 0.076120f, 0.292893f, 0.617317f, 1.000000f}},
    {Ease::OutSine, {0.000000f, 0.382683f, 0.707107f, 0.923880f, 1.000000f}},
    {Ease::InOutSine, {0.000000f, 0.146447f, 0.500000f, 0.853553f, 1.000000f}},
    {Ease::InQuad, {0.000000f, 0.062500f, 0.250000f, 0.562500f, 1.000000f}},
    {Ease::OutQuad, {0.000000f, 0.437500f, 0.750000f, 0.937500f, 1.000000f}},
    {Ease::InOutQuad, {0.000000f, 0.125000f, 0.500000f, 0.875000f, 1.000000f}},
    {Ease::InCubic, {0.000000f, 0.015625f, 0.125000f, 0.421875f, 1.000000f}},
    {Ease::OutCubic, {0.000000f, 0.578125f, 0.875000f, 0.984375f, 1.000000f}},
    {Ease::InOutCubic, {0.000000f, 0.062500f, 0.500000f, 0.937500f, 1.000000f}},
    {Ease::InQuart, {0.000000f, 0.003906f, 0.062500f, 0.316406f, 1.000000f}},
    {Ease::OutQuart, {0.000000f, 0.683594f, 0.937500f, 0.996094f, 1.000000f}},
    {Ease::InOutQuart, {0.000000f, 0.031250f, 0.500000f, 0.968750f, 1.000000f}},
    {Ease::InQuint, {0.000000f, 0.000977f, 0.031250f, 0.237305f, 1.000000f}},
    {Ease::OutQuint, {0.000000f, 0.762695f, 0.968750f, 0.999023f, 1.000000f}},
    {Ease::InOutQuint, {0.000000f, 0.015625f, 0.500000f, 0.984375f, 1.000000f}},
    {Ease::InExpo, {0.000000f, 0.005524f, 0.031250f, 0.176777f, 1.000000f}},
    {Ease::OutExpo, {0.000000f, 0.823223f, 0.968750f, 0.994476f, 1.000000f}},
    {Ease::InOutExpo, {0.000000f, 0.015625f, 0.500000f, 0.984375f, 1.000000f}},
    {Ease::InCirc, {0.000000f, 0.031754f, 0.133975f, 0.338562f, 1.000000f}},
    {Ease::OutCirc, {0.000000f, 0.661438f, 0.866025f, 0.968246f, 1.000000f}},
    {Ease::InOutCirc, {0.000000f, 0.066987f, 0.500000f, 0.933013f, 1.000000f}},
    {Ease::InBack, {0.000000f, -0.064137f, -0.087698f, 0.182590f, 1.000000f}},
    {Ease::OutBack, {0.000000f, 0.817410f, 1.087697f, 1.064137f, 1.000000f}},
    {Ease::InOutBack, {0.000000f, -0.099682f, 0.500000f, 1.099682f, 1.000000f}},
    {Ease::InElastic, {0.000000f, -0.005524f, -0.015625f, 0.088388f, 1.000000f}},
    {Ease::OutElastic, {0.000000f, 0.911612f, 1.015625f, 1.005524f, 1.000000f}},
    {Ease::InOutElastic, {0.000000f, 0.011969f, 0.500000f, 0.988031f, 1.000000f}},
    {Ease::InBounce, {0.000000f, 0.027344f, 0.234375f, 0.527344f, 1.000000f}},
    {Ease::OutBounce, {0.000000f, 0.472656f, 0.765625f, 0.972656f, 1.000000f}},
    {Ease::InOutBounce, {0.000000f, 0.117188f, 0.500000f, 0.882812f, 1.000000f}},
};

class EaseTableTest : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseTableTest, MatchesTheStandardFormula) {
    // The tolerance of 1e-4 leaves room for float rounding and for the six decimals kept in the
    // table.
    const EaseCase& c = GetParam();
    // These sample points pair by index with EaseCase::values, so both arrays must keep the same
    // length and order.
    const float ts[] = {0, 0.25f, 0.5f, 0.75f, 1};
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(EaseValue(c.ease, ts[i]), c.values[i], 1e-4f) << "t = " << ts[i];
}

// The last argument names each case after its ease. gtest needs these names to be unique and made
// of letters, digits or underscores, so two rows for one ease would clash.
INSTANTIATE_TEST_SUITE_P(EveryEase, EaseTableTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(EaseName(info.param.ease)); });

TEST(EaseTest, BackOvershootLeavesTheUnitRangeAndFollowsItsParameter) {
    EXPECT_LT(EaseValue(Ease::InBack, 0.25f), 0.0f);
    EXPECT_GT(EaseValue(Ease::OutBack, 0.75f), 1.0f);
    // No overshoot turns InBack into InCubic; more overshoot dips deeper.
    EXPECT_NEAR(EaseValue(Ease::InBack, 0.4f, 0.0f), EaseValue(Ease::InCubic, 0.4f), 1e-6f);
    // With the usual formula (s + 1)t³ - s·t², an overshoot of 3 at t = 0.25 gives 0.0625 - 0.1875
    // = -0.125, below the table's -0.064137 for the default.
    EXPECT_LT(EaseValue(Ease::InBack, 0.25f, 3.0f), EaseValue(Ease::InBack, 0.25f));
    EXPECT_GT(EaseValue(Ease::OutBack, 0.75f, 3.0f), EaseValue(Ease::OutBack, 0.75f));
}

TEST(EaseTest, ElasticPeriodShapesTheCurveButNotItsEnds) {
    // Compares at 0.3, inside the curve, because a changed period must not show at the ends.
    EXPECT_GT(
        std::abs(EaseValue(Ease::OutElastic, 0.3f, 0, 0.6f) - EaseValue(Ease::OutElastic, 0.3f)),
        1e-3f);
    // The ends are compared exactly: a tween that finishes must land on its end value, not close
    // to it.
    EXPECT_EQ(EaseValue(Ease::OutElastic, 0, 0, 0.6f), 0.0f);
    EXPECT_EQ(EaseValue(Ease::OutElastic, 1, 0, 0.6f), 1.0f);
}

TEST(EaseTest, ProgressOutsideZeroToOneIsClamped) {
    for (const EaseCase& c : kCases) {
        // Exact equality again: progress below 0 gives the value at 0 even for curves that leave
        // the unit range in between.
        EXPECT_EQ(EaseValue(c.ease, -0.5f), 0.0f) << EaseName(c.ease);
        EXPECT_EQ(EaseValue(c.ease, 1.5f), 1.0f) << EaseName(c.ease);
    }
}

}  // namespace
