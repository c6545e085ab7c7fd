/*
 * Covers how a mesh renderer hands out materials, reports visibility and registers for drawing.
 * Two renderers start with one shared material, so a change that leaks from one to the other shows
 * up. GetMaterial replaces the shared material with a private copy on first use, and
 * SetSharedMaterial discards that copy. Visibility changes go to the components on the renderer's
 * own object, and being enabled decides whether the render world lists the renderer.
 */
#include "engine/render/MeshRenderer.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/render/RenderWorld.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Color;
using engine::Material;
using engine::MeshRenderer;

// Counts the visibility callbacks it receives.
class VisibilityCounter : public engine::Component {
public:
    void OnBecameVisible() override {
        // Counts before throwing, so a failing callback still leaves a record of the call.
        ++visible;
        if (throws) throw std::runtime_error("counter failed");
    }
    void OnBecameInvisible() override { ++invisible; }
    int visible = 0, invisible = 0;
    bool throws = false;
};

class MeshRendererTest : public testsupport::EngineFixture {
protected:
    std::shared_ptr<Material> shared = MakeShared();
    engine::SceneObject* a = scene.CreateObject("a");
    engine::SceneObject* b = scene.CreateObject("b");
    MeshRenderer* ra = a->AddComponent<MeshRenderer>();
    MeshRenderer* rb = b->AddComponent<MeshRenderer>();

    MeshRendererTest() {
        ra->SetSharedMaterial(shared);
        rb->SetSharedMaterial(shared);
    }
    static std::shared_ptr<Material> MakeShared() {
        auto m = std::make_shared<Material>(engine::ShaderKind::Lit, "shared");
        m->SetColor("_BaseColor", Color(1, 0, 0));
        return m;
    }
};

TEST_F(MeshRendererTest, GetMaterialGivesThisRendererItsOwnCopy) {
    Material& own = ra->GetMaterial();
    EXPECT_EQ(own.GetColor("_BaseColor"), Color(1, 0, 0));  // copied from the shared one
    own.SetColor("_BaseColor", Color(0, 0, 1));
    EXPECT_EQ(&ra->GetMaterial(), &own);  // made once
    // Once the copy exists, SharedMaterial returns it too, so it no longer leads back to the
    // material that was shared.
    EXPECT_EQ(ra->SharedMaterial().get(), &own);
    EXPECT_EQ(shared->GetColor("_BaseColor"), Color(1, 0, 0));
    EXPECT_EQ(rb->SharedMaterial(), shared);

    // A new shared material drops the instance; the next GetMaterial copies the new one.
    auto other = std::make_shared<Material>(engine::ShaderKind::Unlit);
    other->SetFloat("_Alpha", 0.5f);
    ra->SetSharedMaterial(other);
    EXPECT_EQ(ra->SharedMaterial(), other);
    Material& second = ra->GetMaterial();
    EXPECT_NE(&second, other.get());
    EXPECT_EQ(second.Shader(), engine::ShaderKind::Unlit);
    EXPECT_EQ(second.GetFloat("_Alpha"), 0.5f);
}

TEST_F(MeshRendererTest, SetOwnMaterialIsWhatGetMaterialReturnsUntilANewSharedOne) {
    // The caller makes the copy here, and the renderer adopts that very object as its own.
    auto copy = std::make_shared<Material>(*shared);
    ra->SetOwnMaterial(copy);
    EXPECT_TRUE(ra->OwnsMaterial());
    EXPECT_EQ(&ra->GetMaterial(), copy.get()) << "not copied again";
    ra->SetSharedMaterial(shared);
    EXPECT_FALSE(ra->OwnsMaterial());
    // The same shared material counts as a new one: ownership is dropped, and the next GetMaterial
    // has to copy again.
    EXPECT_NE(&ra->GetMaterial(), shared.get());
}

TEST_F(MeshRendererTest, GetMaterialWithoutASharedMaterialMakesADefaultLitOne) {
    MeshRenderer* bare = scene.CreateObject("bare")->AddComponent<MeshRenderer>();
    EXPECT_EQ(bare->GetMaterial().Shader(), engine::ShaderKind::Lit);
    // The default material stays with the renderer and is not a temporary behind the returned
    // reference.
    EXPECT_NE(bare->SharedMaterial(), nullptr);
}

TEST_F(MeshRendererTest, VisibilityCallbacksReachEveryComponentOncePerChange) {
    auto* first = a->AddComponent<VisibilityCounter>();
    auto* disabled = a->AddComponent<VisibilityCounter>();
    // Disabling a component does not keep visibility callbacks from it, which is why both counters
    // below expect the same numbers.
    disabled->SetEnabled(false);
    auto* elsewhere = b->AddComponent<VisibilityCounter>();

    ra->SetVisible(true);
    // Repeating the current state must not call anyone again, so two calls each way still count as
    // one change.
    ra->SetVisible(true);
    EXPECT_TRUE(ra->IsVisible());
    ra->SetVisible(false);
    ra->SetVisible(false);
    for (auto* c : {first, disabled}) {
        EXPECT_EQ(c->visible, 1);
        EXPECT_EQ(c->invisible, 1);
    }
    EXPECT_EQ(elsewhere->visible + elsewhere->invisible, 0);

    // A renderer that stops drawing becomes invisible.
    ra->SetVisible(true);
    // No SetVisible(false) is needed: disabling sends the callback itself, the second one after
    // the hide above.
    ra->SetEnabled(false);
    EXPECT_FALSE(ra->IsVisible());
    EXPECT_EQ(first->invisible, 2);
}

TEST_F(MeshRendererTest, AThrowingCallbackIsLoggedAndTheOthersStillRun) {
    auto* failing = a->AddComponent<VisibilityCounter>();
    failing->throws = true;
    // Added after the failing one, so its count shows that the exception did not end the round of
    // callbacks.
    auto* after = a->AddComponent<VisibilityCounter>();
    engine::LogCapture log;
    ra->SetVisible(true);
    EXPECT_EQ(after->visible, 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "counter failed"), 1);
}

TEST_F(MeshRendererTest, RegistersWithTheRenderWorldWhileEnabled) {
    auto& world = engine.Module<engine::RenderWorld>();
    EXPECT_EQ(world.Meshes(), (std::vector<MeshRenderer*>{ra, rb}));
    // Deactivating the object takes its renderer off the list, although the component's own
    // enabled flag was not touched.
    a->SetActive(false);
    EXPECT_EQ(world.Meshes(), (std::vector<MeshRenderer*>{rb}));
    a->SetActive(true);
    scene.Destroy(b);
    // The list is checked after a frame has run, so the test does not require Destroy to
    // unregister the renderer at once.
    StepFrames(1);
    EXPECT_EQ(world.Meshes(), (std::vector<MeshRenderer*>{ra}));
}

}  // namespace
