/*
 * Checks that glyphs are rasterised into a shared texture, cached, taken from a fallback font when
 * needed, and kept valid as the texture grows. Tests ask an atlas for a glyph and then sum the
 * pixels under its rectangle to prove that something was drawn there. The fonts come from the
 * machine, so tests skip when a suitable one is not installed.
 */
#include "engine/ui/GlyphAtlas.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/TextLayout.h"

namespace engine {
namespace {

class GlyphAtlasTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!FontLibrary::Find("DejaVu Sans")) GTEST_SKIP() << "fontconfig finds no font";
        ASSERT_TRUE(fonts.Load(FontSettings{}));
    }
    // Coverage summed over a glyph's rectangle in the atlas.
    static int Coverage(const GlyphAtlas& atlas, const Glyph& g) {
        const Texture& tex = *atlas.AtlasTexture();
        // uv is a fraction of the texture size; adding 0.5 before the cast rounds to the nearest
        // pixel, so a product like 6.9999 gives 7 and not 6.
        const int x0 = int(g.uv.x * float(tex.Width()) + 0.5f);
        const int y0 = int(g.uv.y * float(tex.Height()) + 0.5f);
        int sum = 0;
        for (int y = y0; y < y0 + g.height; ++y)
            for (int x = x0; x < x0 + g.width; ++x)
                sum += tex.Pixels()[(size_t(y) * tex.Width() + x) * 4 + 3];
        return sum;
    }
    FontLibrary fonts;
};

TEST_F(GlyphAtlasTest, RasterisesLatinGlyphs) {
    GlyphAtlas atlas(fonts);
    const Glyph& a = atlas.GlyphFor(U'A', 32);
    const Glyph& g = atlas.GlyphFor(U'g', 32);
    for (const Glyph* glyph : {&a, &g}) {
        EXPECT_GT(glyph->advance, 0);
        EXPECT_GT(glyph->width, 0);
        EXPECT_GT(Coverage(atlas, *glyph), 0);
        EXPECT_FALSE(glyph->fromFallback);
    }
    EXPECT_LT(g.bearingY, g.height);           // the descender goes below the baseline
    // Comparing addresses shows that the second request returns the same stored entry, and that
    // adding other glyphs did not move it.
    EXPECT_EQ(&atlas.GlyphFor(U'A', 32), &a);  // cached
    EXPECT_EQ(atlas.GlyphCount(), 2);
    const Glyph& space = atlas.GlyphFor(U' ', 32);
    EXPECT_GT(space.advance, 0);
    EXPECT_EQ(space.width, 0);
}

TEST_F(GlyphAtlasTest, JapaneseUsesCjkFallback) {
    if (!fonts.Fallback() || !fonts.Fallback()->HasGlyph(0x65E5))
        GTEST_SKIP() << "no CJK font installed";
    GlyphAtlas atlas(fonts);
    TextLayout layout;
    TextStyle style;
    layout.Build(atlas, "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", style, {1000, 100});  // 日本語
    // The string is nine bytes but three characters, so a layout working on bytes would not give
    // three quads.
    EXPECT_EQ(layout.Quads().size(), 3u);
    const Glyph& ideograph = atlas.GlyphFor(0x65E5, 32);
    EXPECT_TRUE(ideograph.fromFallback);
    EXPECT_GT(Coverage(atlas, ideograph), 0);
}

TEST_F(GlyphAtlasTest, GrowsThenReportsFull) {
    GlyphAtlas atlas(fonts, 64, 64, 128);
    LogCapture log;
    char32_t c = U'A';
    // The bound of 200 characters ends the loop even if the atlas never reports being full.
    while (!atlas.Full() && c < U'A' + 200)
        atlas.GlyphFor(c++, 24);
    EXPECT_EQ(atlas.AtlasTexture()->Height(), 128);
    EXPECT_TRUE(atlas.Full());
    EXPECT_EQ(log.Count("atlas full"), 1);
    // Glyphs placed before the growth still point at their coverage.
    EXPECT_GT(Coverage(atlas, atlas.GlyphFor(U'A', 24)), 0);
    // The height limit of 32 is below the starting height of 64.
    EXPECT_THROW(GlyphAtlas(fonts, 64, 64, 32), std::invalid_argument);
}

}  // namespace
}  // namespace engine
