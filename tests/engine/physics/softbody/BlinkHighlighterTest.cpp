/*
 * Checks that a blink sets a renderer's colour to the highlight at once, fades it back over the
 * duration and leaves other users of the same material alone. The fixture wires a lit material, a
 * renderer and a highlighter together; tests call Blink, step time and read the colour through the
 * renderer.
 */
#include "engine/physics/softbody/BlinkHighlighter.h"

#include <memory>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Color;

class BlinkHighlighterTest : public testsupport::EngineFixture {
protected:
    engine::SceneObject* object = scene.CreateObject("Lamp");
    engine::MeshRenderer* renderer = object->AddComponent<engine::MeshRenderer>();
    engine::BlinkHighlighter* blink = object->AddComponent<engine::BlinkHighlighter>();
    const Color base{0.2f, 0.3f, 0.4f, 1};

    // The highlighter is already attached when the material is assigned, so the colour to return
    // to has to be read later than that.
    BlinkHighlighterTest() {
        auto material = std::make_shared<engine::Material>(engine::ShaderKind::Lit);
        material->SetColor("_BaseColor", base);
        renderer->SetSharedMaterial(material);
        blink->highlight = {1, 0, 0, 1};
        blink->duration = 0.5f;
    }
    Color Current() { return renderer->GetMaterial().GetColor("_BaseColor"); }
};

TEST_F(BlinkHighlighterTest, FlashesToTheHighlightAndFadesBackOverTheDuration) {
    blink->Blink();
    EXPECT_EQ(Current(), blink->highlight);
    // Half of the 0.5 s duration, so red must lie strictly between 0.2 and 1.
    StepSeconds(0.25);
    EXPECT_GT(Current().r, base.r);
    EXPECT_LT(Current().r, 1);
    StepSeconds(0.3);
    EXPECT_NEAR(Current().r, base.r, 1e-4f);
    EXPECT_NEAR(Current().b, base.b, 1e-4f);
    // A second blink mid-fade fades back to the original colour, not to the faded one.
    blink->Blink();
    // The restart comes 0.1 s into the fade. Had it taken the faded colour as its base, red would
    // end above 0.2.
    StepSeconds(0.1);
    blink->Blink();
    StepSeconds(0.6);
    EXPECT_NEAR(Current().r, base.r, 1e-4f);
}

// Renderers sharing a material keep sharing it (so they draw together) until one blinks; the
// blink flashes that renderer's own copy only.
TEST_F(BlinkHighlighterTest, TheRendererSharesItsMaterialUntilItsFirstBlink) {
    engine::MeshRenderer* twin = scene.CreateObject("Twin")->AddComponent<engine::MeshRenderer>();
    // Holding the original keeps it alive, so the later comparison of pointers really tells two
    // materials apart.
    const std::shared_ptr<engine::Material> shared = renderer->SharedMaterial();
    twin->SetSharedMaterial(shared);
    // A frame with the highlighter attached but idle must not split the material.
    StepFrames(1);
    EXPECT_EQ(renderer->SharedMaterial(), shared);
    blink->Blink();
    EXPECT_NE(renderer->SharedMaterial(), shared);
    EXPECT_EQ(Current(), blink->highlight);
    EXPECT_EQ(shared->GetColor("_BaseColor"), base);
    EXPECT_EQ(twin->SharedMaterial(), shared);
    StepSeconds(0.6);
    EXPECT_NEAR(Current().r, base.r, 1e-4f);
}

}  // namespace
