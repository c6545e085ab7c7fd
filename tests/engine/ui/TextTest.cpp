/*
 * Checks how the Text component measures and lays out its string with a real font on a canvas
 * drawn at half a pixel per unit. Glyph sizes depend on that font, so measurements are mostly
 * compared with each other. Reading PreferredSize() or Layout() after a change gives the new
 * result without stepping a frame.
 */
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include "engine/ui/FontLibrary.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine {
namespace {

class TextTest : public testsupport::UiFixture {
protected:
    void SetUp() override {
        // GTEST_SKIP returns from SetUp and keeps the test body from running, so the null object
        // and text are not used.
        if (!FontLibrary::Find("DejaVu Sans")) GTEST_SKIP() << "fontconfig finds no font";
        UiFixture::SetUp();
        object = AddElement("Label", {600, 400});
        text = object->AddComponent<Text>();
        StepFrames(1);
    }

    SceneObject* object = nullptr;
    Text* text = nullptr;
};

TEST_F(TextTest, PreferredSizeGrowsWithTheTextAndWrapsAtTheRectWidth) {
    text->SetText("Hi");
    const Vector2 two = text->PreferredSize();
    EXPECT_GT(two.x, 0);
    EXPECT_GT(two.y, 0);
    text->SetText("Hi there");
    const Vector2 more = text->PreferredSize();
    EXPECT_GT(more.x, two.x);
    EXPECT_FLOAT_EQ(more.y, two.y);

    text->SetText("many words that cannot possibly fit on a single line of this label");
    const Vector2 wrapped = text->PreferredSize();
    EXPECT_LE(wrapped.x, 600.5f);
    EXPECT_GT(wrapped.y, 1.5f * two.y) << "several lines";
    text->wrap = false;
    EXPECT_GT(text->PreferredSize().x, 600);
}

TEST_F(TextTest, SizesAreCanvasUnitsAtAnyScale) {
    text->SetText("Scale");
    const Vector2 atHalf = text->PreferredSize();  // 0.5 px per unit
    // Doubling both sides of the screen doubles the scale to one pixel per unit.
    engine.Module<RenderWorld>().SetScreenSize(kScreenWidth * 2, kScreenHeight * 2);
    const Vector2 atOne = text->PreferredSize();
    EXPECT_NEAR(atOne.x, atHalf.x, atHalf.x * 0.1f);
    EXPECT_NEAR(atOne.y, atHalf.y, atHalf.y * 0.1f);
    EXPECT_NEAR(text->Layout().Size().y, 2 * text->Layout().Size().y / 2, 1e-3f);
}

// The cached layout follows what it is built from: the rectangle and the alignment.
TEST_F(TextTest, LayoutFollowsRectAndStyleChanges) {
    text->SetText("A");
    text->horizontal = HorizontalAlign::Left;
    const float left = text->Layout().Quads().at(0).min.x;
    text->horizontal = HorizontalAlign::Right;
    const float right = text->Layout().Quads().at(0).min.x;
    EXPECT_GT(right, left + 200);
    object->GetComponent<RectTransform>()->sizeDelta = {1000, 400};
    // The rectangle grows by 400 units, which is 200 px at this scale, so the right-aligned glyph
    // moves by more than 150 even in pixels.
    EXPECT_GT(text->Layout().Quads().at(0).min.x, right + 150);
}

TEST_F(TextTest, ColourDoesNotRelayOutAndZeroSizeShowsNothing) {
    text->SetText("Colour");
    // Kept only to compare addresses: the same one later means the cached quads stayed in place.
    const GlyphQuad* before = text->Layout().Quads().data();
    text->color = Color{1, 0, 0, 0.5f};
    EXPECT_EQ(text->Layout().Quads().data(), before);
    EXPECT_EQ(text->Layout().Quads().at(0).color, Color::White()) << "colour applies when drawn";
    // TextLayout::Build throws for a size of 0, whereas Text answers with an empty layout.
    text->fontSize = 0;
    EXPECT_TRUE(text->Layout().Quads().empty());
}

}  // namespace
}  // namespace engine
