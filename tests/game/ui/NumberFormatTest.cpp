/*
 * Checks number-to-text formatting from tables of values: whole numbers with grouped digits, one
 * decimal with groups, and the group separator chosen for a language.
 */
#include "game/ui/NumberFormat.h"

#include <gtest/gtest.h>

namespace {

using engine::SystemLanguage;
using game::NumberFormat;

// Rounding comes before grouping, so 999.6 becomes 1000 and gains a separator. A negative value
// that rounds to zero loses its sign.
TEST(NumberFormatTest, GroupsThreeDigitsAndRoundsHalvesToEven) {
    const struct {
        double value;
        const char* expected;
    } cases[] = {
        {0, "0"},          {999, "999"},        {1000, "1,000"},
        {1234, "1,234"},   {123456, "123,456"}, {1234567, "1,234,567"},
        {-1234, "-1,234"}, {-0.4, "0"},         {1234.4, "1,234"},
        {2.5, "2"},        {3.5, "4"},          {999.6, "1,000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NumberFormat::GroupDigits(c.value), c.expected) << c.value;
    EXPECT_EQ(NumberFormat::GroupDigits(1234567, "."), "1.234.567");
}

// 3.25 is exact in binary, so it is a true half and goes to the even digit, 3.2.
TEST(NumberFormatTest, OneDecimalWithGroups) {
    const struct {
        double value;
        const char* expected;
    } cases[] = {{0, "0.0"},          {3.25, "3.2"},         {999.96, "1,000.0"},
                 {1234.5, "1,234.5"}, {-1234.5, "-1,234.5"}, {-0.01, "0.0"}};
    for (const auto& c : cases)
        EXPECT_EQ(NumberFormat::N1(c.value), c.expected) << c.value;
}

TEST(NumberFormatTest, TheSeparatorFollowsTheLanguage) {
    EXPECT_EQ(NumberFormat::SeparatorFor(SystemLanguage::English), ",");
    EXPECT_EQ(NumberFormat::SeparatorFor(SystemLanguage::Japanese), ",");
    EXPECT_EQ(NumberFormat::SeparatorFor(SystemLanguage::Unknown), ",");
    EXPECT_EQ(NumberFormat::SeparatorFor(SystemLanguage::German), ".");
    // French groups with a no-break space, which keeps a number from being split across lines.
    EXPECT_EQ(NumberFormat::SeparatorFor(SystemLanguage::French), "\u00A0");
}

}  // namespace
