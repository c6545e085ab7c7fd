/*
 * Checks the vertices, batches and canvas ranges that UiGeometry makes from a scene, at half a
 * pixel per canvas unit. A test adds elements, steps a frame and calls Build(), which refills the
 * engine's shared UiGeometry and returns it. Quads() rebuilds too, so reading geometry directly
 * relies on one of the two having run after the last change.
 */
#include "engine/ui/UiGeometry.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/render/Texture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFonts.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine {
namespace {

class UiGeometryTest : public testsupport::UiFixture {
protected:
    Image* AddImage(const std::string& name, Vector2 size = {100, 100},
                    SceneObject* parent = nullptr) {
        return AddElement(name, size, {0, 0}, parent)->AddComponent<Image>();
    }
    const UiGeometry& Build() {
        geometry.Build(scene);
        return geometry;
    }
    // A quad is two triangles, so six indices.
    size_t Quads() { return Build().Indices().size() / 6; }

    UiGeometry& geometry = engine.Module<UiGeometry>();
};

TEST_F(UiGeometryTest, ImageCornersAreScreenPixels) {
    AddElement("Image", {200, 100}, {100, 0})->AddComponent<Image>();
    StepFrames(1);
    const auto& v = Build().Vertices();
    ASSERT_EQ(v.size(), 4u);
    // 0.5 px per unit: the 540 x 960 screen's centre plus (100, 0) units, 100 x 50 px.
    EXPECT_EQ(v[0].position, Vector2(270 + 50 - 50, 480 - 25));
    // v[0] has the smallest x and y, (270, 455), and v[2] is the corner opposite, (370, 505).
    EXPECT_EQ(v[2].position, Vector2(270 + 50 + 50, 480 + 25));
}

TEST_F(UiGeometryTest, SolidImagesAndTextShareOneBatchSpritesSplitIt) {
    if (!FontLibrary::Find("DejaVu Sans")) GTEST_SKIP() << "fontconfig finds no font";
    AddImage("A");
    AddElement("Label", {400, 100})->AddComponent<Text>()->SetText("Hi");
    AddImage("B");
    StepFrames(1);
    // The text lies between the two images, so a single batch shows that glyphs and solid quads
    // can follow each other without a split.
    EXPECT_EQ(Build().Batches().size(), 1u);
    EXPECT_EQ(Quads(), 4u) << "two images, two glyphs";

    Image* sprite = AddImage("Sprite");
    sprite->sprite = std::make_shared<Texture>(2, 2);
    AddImage("C");
    StepFrames(1);
    // A, the text and B, then the sprite, then C. Joining C to the first batch would draw it below
    // the sprite.
    ASSERT_EQ(Build().Batches().size(), 3u);
    EXPECT_EQ(geometry.Batches()[1].texture, sprite->sprite.get());
    EXPECT_EQ(geometry.Batches()[1].indexCount, 6u);
}

TEST_F(UiGeometryTest, HiddenElementsMakeNoQuads) {
    // The elements are hidden for different reasons, the last but one through its parent's group,
    // so a single quad means that one of the reasons is not honoured.
    AddImage("Transparent")->color.a = 0;
    AddImage("Disabled")->SetEnabled(false);
    AddImage("Inactive")->Owner().SetActive(false);
    SceneObject* faded = AddElement("Faded", {100, 100});
    faded->AddComponent<CanvasGroup>()->alpha = 0;
    AddImage("UnderFaded", {50, 50}, faded);
    auto* filled = AddImage("Empty fill");
    filled->fillMethod = ImageFill::Horizontal;
    filled->fillAmount = 0;
    StepFrames(1);
    EXPECT_EQ(Quads(), 0u);
    canvasObject->SetActive(false);
    StepFrames(1);
    EXPECT_TRUE(Build().Canvases().empty());
}

TEST_F(UiGeometryTest, GroupsMultiplyAlphaDownTheTree) {
    SceneObject* panel = AddElement("Panel", {100, 100});
    panel->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Image* image = AddImage("Image", {50, 50}, panel);
    image->color = Color{1, 1, 1, 0.5f};
    StepFrames(1);
    ASSERT_EQ(Quads(), 1u);
    // Alpha is the top byte of the packed colour. 0.5 * 0.5 * 255 is 63.75, and the tolerance
    // allows for either way of rounding it.
    EXPECT_NEAR(double(geometry.Vertices()[0].color >> 24), 0.25 * 255, 1.0);
}

TEST_F(UiGeometryTest, CanvasesGoBySortOrderWithTheirLayers) {
    AddImage("Low");
    SceneObject* top = scene.CreateObject("Top canvas");
    top->SetLayer(5);
    top->AddComponent<Canvas>()->sortOrder = 10;
    scene.CreateObject("High", top)->AddComponent<RectTransform>();
    top->Child(0)->AddComponent<Image>();
    // The fixture's canvas was created first, so going by creation order would give the wrong
    // result.
    canvas->sortOrder = 20;
    StepFrames(1);
    const auto& ranges = Build().Canvases();
    ASSERT_EQ(ranges.size(), 2u);
    EXPECT_EQ(ranges[0].layer, 5) << "sortOrder 10 first";
    EXPECT_EQ(ranges[1].layer, 0);
}

TEST_F(UiGeometryTest, HorizontalFillShortensTheQuadButKeepsTheShape) {
    Image* image = AddImage("Bar", {200, 100});
    image->fillMethod = ImageFill::Horizontal;
    image->fillAmount = 0.25f;
    image->cornerRadius = 80;  // clamped to half the height
    StepFrames(1);
    const auto& v = Build().Vertices();
    ASSERT_EQ(v.size(), 4u);
    EXPECT_FLOAT_EQ(v[1].position.x - v[0].position.x, 25);  // 50 units at 0.5 px a unit
    // In canvas units, not pixels: half the full size, 100 x 50, then the radius of 80 cut down to
    // 50. The fill leaves these alone, so the corners stay those of the whole bar.
    EXPECT_EQ(v[0].shape, Vector4(100, 50, 50, 0));
    // Measured from the centre of the full bar: it starts at -100, and a quarter of 200 units ends
    // at -50.
    EXPECT_EQ(v[1].local, Vector2(-50, -50));
}

}  // namespace
}  // namespace engine
