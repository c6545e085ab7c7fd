/*
 * Checks that colour tags split a string into coloured runs and that text which is not a valid tag
 * comes through unchanged. Parse is compared run by run against a table, and StripTags has to
 * follow the same idea of what counts as a tag.
 */
#include "engine/ui/RichText.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

constexpr Color kBase = Color::White();
constexpr Color kRed{1, 0, 0, 1};
// Written as the same division a hex byte needs: 0x80 is 128, and 128 / 255 is about 0.502.
constexpr Color kGreenHalf{0, 1, 0, float(0x80) / 255.f};

struct RichCase {
    const char* name;
    const char* text;
    std::vector<TextRun> runs;
};

TEST(RichTextTest, ParsesRuns) {
    // A closing tag returns to the enclosing colour, so the nested case goes back to red before
    // the base colour. Neighbouring runs of equal colour join into one.
    const RichCase cases[] = {
        {"plain", "hello", {{"hello", kBase}}},
        {"empty", "", {}},
        {"one tag", "a<color=#FF0000>b</color>c", {{"a", kBase}, {"b", kRed}, {"c", kBase}}},
        {"eight digits", "<color=#00ff0080>g</color>", {{"g", kGreenHalf}}},
        {"nested",
         "<color=#FF0000>r<color=#00FF0080>g</color>r</color>w",
         {{"r", kRed}, {"g", kGreenHalf}, {"r", kRed}, {"w", kBase}}},
        {"unclosed runs to end", "<color=#FF0000>red", {{"red", kRed}}},
        {"same colour merges", "a<color=#FFFFFF>b</color>", {{"ab", kBase}}},
        {"bad hex kept", "<color=#GG0000>x</color>", {{"<color=#GG0000>x</color>", kBase}}},
        {"wrong length kept", "<color=#FFF>x", {{"<color=#FFF>x", kBase}}},
        {"no closing bracket kept", "<color=#FF0000 x", {{"<color=#FF0000 x", kBase}}},
        {"stray close kept", "a</color>b", {{"a</color>b", kBase}}},
        {"other tag kept", "<b>x</b>", {{"<b>x</b>", kBase}}},
    };
    for (const RichCase& c : cases) {
        EXPECT_EQ(RichText::Parse(c.text, kBase), c.runs) << c.name;
    }
}

TEST(RichTextTest, StripTagsKeepsMalformedText) {
    // The lone < and the two-digit colour are not valid tags, so both stay.
    EXPECT_EQ(RichText::StripTags("<color=#FF0000>1</color> < 2 <color=#12>"), "1 < 2 <color=#12>");
}

}  // namespace
}  // namespace engine
