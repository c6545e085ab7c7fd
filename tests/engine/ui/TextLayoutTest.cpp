/*
 * Checks UTF-8 decoding and the line breaks, alignment and quads of TextLayout against made-up
 * glyph metrics, so the expected numbers can be worked out by hand. FixedGlyphs stands in for a
 * font, and Lines() builds a text in a box 200 px high. Style and layout last for a whole test, so
 * a later Build() sees the style changes made before it.
 */
#include "engine/ui/TextLayout.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace engine {
namespace {

// Every glyph is 10 px wide with a 10 x 10 quad; lines are 20 px apart.
class FixedGlyphs : public GlyphSource {
public:
    // The size is ignored, so glyphs stay 10 px wide whatever the style asks for.
    const Glyph& GlyphFor(char32_t codePoint, int) override {
        return codePoint == U' ' ? space_ : glyph_;
    }
    FontMetrics Metrics(int) override { return {16, -4, 20}; }

private:
    Glyph glyph_{10, 0, 10, 10, 10, {0, 0, 1, 1}, false};
    // A space advances like a letter, but its empty quad adds nothing to Quads().
    Glyph space_{10, 0, 0, 0, 0, {0, 0, 0, 0}, false};
};

class TextLayoutTest : public ::testing::Test {
protected:
    // Rebuilds the shared layout, so LineWidth() afterwards reads the lines of this text.
    int Lines(const char* text, float width) {
        layout.Build(glyphs, text, style, {width, 200});
        return layout.LineCount();
    }
    FixedGlyphs glyphs;
    TextStyle style;
    TextLayout layout;
};

TEST_F(TextLayoutTest, DecodesUtf8) {
    struct Case {
        const char* name;
        const char* text;
        std::vector<char32_t> codePoints;
    };
    // Malformed bytes become U+FFFD and decoding goes on: E6 97 cut short by z gives one FFFD and
    // then z, and the pair C0 AF gives one, not two.
    const Case cases[] = {
        {"ascii", "Ab 1", {U'A', U'b', U' ', U'1'}},
        {"latin accents", "\xC3\xA9t\xC3\xA9 \xC3\xB1", {0xE9, U't', 0xE9, U' ', 0xF1}},
        {"japanese", "\xE6\x97\xA5\xE6\x9C\xAC\xE3\x81\x94", {0x65E5, 0x672C, 0x3054}},
        {"korean", "\xED\x95\x9C\xEA\xB5\xAD", {0xD55C, 0xAD6D}},
        {"four bytes", "\xF0\x9F\x98\x80", {0x1F600}},
        {"stray continuation", "a\x80z", {U'a', 0xFFFD, U'z'}},
        {"truncated", "\xE6\x97z", {0xFFFD, U'z'}},
        {"overlong", "\xC0\xAF", {0xFFFD}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeUtf8(c.text), c.codePoints) << c.name;
}

TEST_F(TextLayoutTest, WrapsAtSpacesAndInsideCjk) {
    // "the quick brown fox" is 19 chars; 100 px holds ten.
    EXPECT_EQ(Lines("the quick brown fox", 100), 2);  // "the quick" | "brown fox"
    // Nine glyphs of 10 px; the space at the break counts in neither line.
    EXPECT_FLOAT_EQ(layout.LineWidth(0), 90);
    EXPECT_FLOAT_EQ(layout.LineWidth(1), 90);
    EXPECT_EQ(Lines("the quick brown fox", 1000), 1);
    EXPECT_EQ(Lines("abcdefghijkl", 50), 3);  // a word wider than the box breaks inside it
    // The empty line between the two newlines counts as well.
    EXPECT_EQ(Lines("a\nb\n\nc", 1000), 4);
    // Twelve ideographs without spaces in 50 px: five a line.
    EXPECT_EQ(Lines("\xE6\x97\xA5\xE6\x97\xA5\xE6\x97\xA5\xE6\x97\xA5\xE6\x97\xA5\xE6\x97\xA5"
                    "\xE6\x97\xA5\xE6\x97\xA5\xE6\x97\xA5\xE6\x97\xA5\xE6\x97\xA5\xE6\x97\xA5",
                    50),
              3);
    EXPECT_EQ(Lines("", 100), 0);
    style.wrap = false;
    EXPECT_EQ(Lines("the quick brown fox", 100), 1);
}

TEST_F(TextLayoutTest, AlignsLinesInTheBox) {
    style.horizontal = HorizontalAlign::Center;
    layout.Build(glyphs, "abcd", style, {100, 50});
    ASSERT_EQ(layout.Quads().size(), 4u);
    // The text is 40 px wide, so (100 - 40) / 2 = 30 px stay free on both sides.
    EXPECT_FLOAT_EQ(layout.Quads().front().min.x, 30);
    EXPECT_FLOAT_EQ(layout.Quads().back().max.x, 70);

    style.horizontal = HorizontalAlign::Right;
    layout.Build(glyphs, "ab cd  ", style, {100, 50});  // trailing spaces do not count
    EXPECT_FLOAT_EQ(layout.Quads().back().max.x, 100);

    style.horizontal = HorizontalAlign::Left;
    style.vertical = VerticalAlign::Bottom;
    layout.Build(glyphs, "a", style, {100, 50});
    // One line is ascender - descender = 20 px tall; its baseline sits 4 px above the bottom.
    EXPECT_FLOAT_EQ(layout.Quads()[0].max.y, 46);
    style.vertical = VerticalAlign::Middle;
    layout.Build(glyphs, "a", style, {100, 50});
    EXPECT_FLOAT_EQ(layout.Size().y, 20);
    // 15 px stay free above the 20 px line, the baseline is 16 px further down, and the glyph
    // rises 10 px from it: 21.
    EXPECT_FLOAT_EQ(layout.Quads()[0].min.y, 15 + 16 - 10);
}

TEST_F(TextLayoutTest, SpacesLinesAndColoursRuns) {
    style.lineSpacing = 1.5f;
    layout.Build(glyphs, "a\n<color=#FF0000>b</color>", style, {100, 100});
    ASSERT_EQ(layout.Quads().size(), 2u);
    // The line distance of 20 px times 1.5.
    EXPECT_FLOAT_EQ(layout.Quads()[1].min.y - layout.Quads()[0].min.y, 30);
    EXPECT_EQ(layout.Quads()[0].color, Color::White());
    EXPECT_EQ(layout.Quads()[1].color, (Color{1, 0, 0, 1}));

    // A tab advances like a space; other control characters take no room.
    layout.Build(glyphs, "a\tb\001c", style, {1000, 100});
    ASSERT_EQ(layout.Quads().size(), 3u);
    // The glyph a, the tab and b take 10 px each, and \001 none.
    EXPECT_FLOAT_EQ(layout.Quads()[2].min.x, 30);

    style.richText = false;
    layout.Build(glyphs, "<color=#FF0000>b</color>", style, {1000, 100});
    // With rich text off the tags are plain glyphs: 15 + 1 + 8.
    EXPECT_EQ(layout.Quads().size(), 24u);
}

TEST_F(TextLayoutTest, RejectsBadStyle) {
    style.size = 0;
    EXPECT_THROW(layout.Build(glyphs, "a", style, {10, 10}), std::invalid_argument);
    // A valid size again, so only the line spacing can cause the second throw.
    style.size = 10;
    style.lineSpacing = 0;
    EXPECT_THROW(layout.Build(glyphs, "a", style, {10, 10}), std::invalid_argument);
}

}  // namespace
}  // namespace engine
