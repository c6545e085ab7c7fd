#include "engine/render/Renderer.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/MeshCache.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Camera;
using engine::CameraClearFlags;
using engine::Color;
using engine::Material;
using engine::MeshRenderer;
using engine::SceneObject;
using engine::ShaderKind;
using engine::Vector3;

constexpr int kWidth = 64, kHeight = 96;
constexpr int kTolerance = 8;  // per channel, of 255: dithering and interpolation
constexpr Color kBackground{0.1f, 0.2f, 0.8f, 1};

// A renderer on a real window of SDL's offscreen driver, which needs no display. The parameter
// picks the context: "core" (desktop GL 3.3) or "es" (GLES 3.0, as on phones).
class RendererTest : public testsupport::EngineFixture,
                     public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        if (std::string_view(GetParam()) == "es") setenv("BLOBROAD_GL", "es", 1);
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        engine::PlatformConfig config;
        config.width = kWidth;
        config.height = kHeight;
        config.openGL = true;
        if (!platform.Init(config)) GTEST_SKIP() << "no SDL offscreen video with OpenGL here";
        // These tests count the cameras' own draws and read exact pixels, so the worlds go to
        // the frame as drawn; edge smoothing has its own tests (RendererFrameTest).
        engine.Quality().postAntiAliasing = false;
        renderer = std::make_unique<engine::Renderer>(engine);
        std::string error;
        ASSERT_TRUE(renderer->Init(platform.NativeWindow(), kWidth, kHeight, &error)) << error;
    }
    void TearDown() override {
        renderer.reset();  // the GL context goes before its window
        platform.Shutdown();
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        unsetenv("BLOBROAD_GL");
    }

    /// An orthographic camera at z = -10 looking along +Z: 10 pixels per unit, origin in the
    /// middle of the frame, +X right and +Y up.
    Camera* AddCamera(float depth = 0) {
        SceneObject* o = scene.CreateObject("camera");
        o->SetPosition({0, 0, -10});
        auto* camera = o->AddComponent<Camera>();
        camera->SetOrthographic(true, kHeight / 20.0f);
        camera->SetBackgroundColor(kBackground);
        camera->SetDepth(depth);
        return camera;
    }

    std::vector<uint8_t> Frame() {
        renderer->Render();
        std::vector<uint8_t> pixels = renderer->ReadPixels();
        EXPECT_EQ(pixels.size(), size_t(kWidth) * kHeight * 4);
        return pixels;
    }
    static Color PixelAt(const std::vector<uint8_t>& pixels, int x, int yFromTop) {
        const uint8_t* p = &pixels[(size_t(yFromTop) * kWidth + x) * 4];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
    }
    /// The pixel under a world point of AddCamera's view.
    static Color WorldPixel(const std::vector<uint8_t>& pixels, float x, float y) {
        return PixelAt(pixels, kWidth / 2 + int(std::floor(x * 10)),
                       kHeight / 2 - 1 - int(std::floor(y * 10)));
    }

    engine::Platform platform;  // declared before the renderer: outlives it
    std::unique_ptr<engine::Renderer> renderer;
};

::testing::AssertionResult Near(const Color& got, const Color& want) {
    const float t = kTolerance / 255.0f;
    if (std::abs(got.r - want.r) <= t && std::abs(got.g - want.g) <= t &&
        std::abs(got.b - want.b) <= t)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << got.r << ", " << got.g << ", " << got.b << "), want (" << want.r << ", "
           << want.g << ", " << want.b << ")";
}

TEST_P(RendererTest, SkyGradientRunsFromTopColorToMidColorAtTheMiddle) {
    const Color top{0.95f, 0.45f, 0.1f}, mid{0.2f, 0.6f, 0.9f};
    AddCamera()->SetClearFlags(CameraClearFlags::Skybox);
    auto sky = std::make_shared<Material>(ShaderKind::Sky, "Sky");
    sky->SetColor("_TopColor", top);
    sky->SetColor("_MidColor", mid);
    auto* renderer = scene.CreateObject("sky")->AddComponent<MeshRenderer>();
    renderer->SetMesh(engine::MeshFactory::Quad(1, 1));
    renderer->SetSharedMaterial(sky);

    const std::vector<uint8_t> pixels = Frame();
    EXPECT_TRUE(Near(PixelAt(pixels, kWidth / 2, 0), top));
    EXPECT_TRUE(Near(PixelAt(pixels, 0, kHeight / 2), mid));
    EXPECT_TRUE(Near(PixelAt(pixels, kWidth - 1, kHeight - 1), mid)) << "bottom: mid colour";
    EXPECT_EQ(this->renderer->LastStats().drawCalls, 1);
}

// Each shape is centred on the origin; one point must show its colour, another the background.
struct ShapeCase {
    const char* name;
    std::function<void(SceneObject&)> add;
    float insideX, insideY, outsideX, outsideY;
};

TEST_P(RendererTest, ShapesCoverTheirAreaOnly) {
    const Color ink{0.1f, 0.9f, 0.2f, 1};
    const ShapeCase cases[] = {
        {"filled rectangle",
         [&](SceneObject& o) {
             auto* r = o.AddComponent<engine::RectangleShape>();
             r->width = 4, r->height = 2, r->color = ink;
         },
         1.7f, 0.0f, 0.0f, 1.5f},
        {"rectangle outline",
         [&](SceneObject& o) {
             auto* r = o.AddComponent<engine::RectangleShape>();
             r->width = 4, r->height = 4, r->thickness = 0.6f, r->color = ink;
         },
         1.7f, 0.0f, 0.0f, 0.0f},
        {"filled disc",
         [&](SceneObject& o) {
             auto* d = o.AddComponent<engine::DiscShape>();
             d->radius = 2, d->color = ink;
         },
         0.0f, 0.0f, 1.7f, 1.7f},
        {"ring",
         [&](SceneObject& o) {
             auto* d = o.AddComponent<engine::DiscShape>();
             d->radius = 2, d->thickness = 0.6f, d->color = ink;
         },
         -2.0f, 0.0f, 0.0f, 0.0f},
        {"upper half disc",
         [&](SceneObject& o) {
             auto* d = o.AddComponent<engine::DiscShape>();
             d->radius = 2, d->angleStart = 0, d->angleEnd = 180, d->color = ink;
         },
         0.0f, 1.0f, 0.0f, -1.0f},
    };
    AddCamera();
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject* o = scene.CreateObject(c.name);
        c.add(*o);
        const std::vector<uint8_t> pixels = Frame();
        EXPECT_TRUE(Near(WorldPixel(pixels, c.insideX, c.insideY), ink));
        EXPECT_TRUE(Near(WorldPixel(pixels, c.outsideX, c.outsideY), kBackground));
        EXPECT_TRUE(Near(PixelAt(pixels, 0, 0), kBackground));
        o->SetActive(false);
    }
}

// A cover drawn by a later camera hides everything the earlier one drew.
TEST_P(RendererTest, FullViewCoverOfALaterCameraBlacksOutTheFrame) {
    AddCamera(0)->SetCullingMask(1u << 0);
    auto* shape = scene.CreateObject("disc")->AddComponent<engine::DiscShape>();
    shape->radius = 2;
    Camera* front = AddCamera(1);
    front->SetClearFlags(CameraClearFlags::Depth);
    front->SetCullingMask(1u << 5);
    SceneObject* coverObject = scene.CreateObject("cover");
    coverObject->SetLayer(5);
    auto* cover = coverObject->AddComponent<engine::SpriteRenderer>();
    cover->fullView = true;
    cover->color = Color{0, 0, 0, 0};

    std::vector<uint8_t> pixels = Frame();
    EXPECT_TRUE(Near(PixelAt(pixels, 0, 0), kBackground)) << "a clear cover hides nothing";
    EXPECT_TRUE(Near(WorldPixel(pixels, 0, 0), Color::White()));

    cover->color = Color::Black();
    pixels = Frame();
    int lit = 0;
    for (size_t i = 0; i < pixels.size(); i += 4)
        lit += pixels[i] + pixels[i + 1] + pixels[i + 2] > 0;
    EXPECT_EQ(lit, 0) << "pixels not black under an opaque cover";
}

// Under an opaque untextured cover the view is the cover's colour, and what it hides still counts
// as seen by the camera (the fade to black at start-up).
TEST_P(RendererTest, WhatAnOpaqueCoverHidesIsStillSeenAndTheViewIsTheCoversColour) {
    AddCamera();
    SceneObject* box = scene.CreateObject("box");
    auto* mesh = box->AddComponent<MeshRenderer>();
    mesh->SetMesh(engine::MeshFactory::Box({1, 1, 1}));
    mesh->SetSharedMaterial(std::make_shared<Material>(ShaderKind::Lit, "Lit"));
    auto* cover = scene.CreateObject("cover")->AddComponent<engine::SpriteRenderer>();
    cover->fullView = true;
    const Color red{0.8f, 0.1f, 0.1f, 1};
    cover->color = red;

    const std::vector<uint8_t> pixels = Frame();
    EXPECT_TRUE(mesh->IsVisible());
    EXPECT_TRUE(Near(WorldPixel(pixels, 0, 0), red)) << "the box is under the cover";
    EXPECT_TRUE(Near(PixelAt(pixels, 0, 0), red));
    box->SetPosition({20, 0, 0});
    Frame();
    EXPECT_FALSE(mesh->IsVisible());
    cover->color.a = 0.5f;
    box->SetPosition({0, 0, 0});
    EXPECT_FALSE(Near(WorldPixel(Frame(), 0, 0), red)) << "half a cover shows the box through";
    EXPECT_TRUE(mesh->IsVisible());
}

TEST_P(RendererTest, MeshRendererVisibilityFollowsTheView) {
    AddCamera();
    SceneObject* box = scene.CreateObject("box");
    auto* mesh = box->AddComponent<MeshRenderer>();
    mesh->SetMesh(engine::MeshFactory::Box({1, 1, 1}));
    mesh->SetSharedMaterial(std::make_shared<Material>(ShaderKind::Lit, "Lit"));

    const std::vector<uint8_t> pixels = Frame();
    EXPECT_TRUE(mesh->IsVisible());
    EXPECT_FALSE(Near(WorldPixel(pixels, 0, 0), kBackground));
    box->SetPosition({20, 0, 0});
    Frame();
    EXPECT_FALSE(mesh->IsVisible());
}

// Renderers that share a mesh and a material draw in one call (their outlines in one more), and
// look exactly as when each has a material of its own; a mirrored one draws apart, wound the
// other way.
TEST_P(RendererTest, RenderersSharingAMeshAndAMaterialDrawInOneCallWithTheSamePixels) {
    AddCamera();
    auto mesh = engine::MeshFactory::Box({1, 1, 1});
    auto material = std::make_shared<Material>(ShaderKind::Lit, "Shared");
    material->SetColor("_BaseColor", {0.9f, 0.5f, 0.2f, 1});
    material->SetFloat("_OutlineWidth", 0.08f);
    struct Pose {
        Vector3 position, euler, scale;
    };
    const Pose poses[] = {{{-1.5f, 2.5f, 0}, {30, 40, 0}, {1, 1, 1}},
                          {{1.5f, 2.5f, 0}, {-20, 10, 60}, {1.2f, 0.6f, 1}},
                          {{-1.5f, -0.5f, 0}, {0, 0, 0}, {0.8f, 0.8f, 0.8f}},
                          {{1.5f, -0.5f, 0}, {45, 0, 45}, {1, 1.4f, 0.7f}},
                          {{0, -3, 0}, {20, 30, 0}, {-1, 1, 1}}};  // mirrored
    std::vector<MeshRenderer*> renderers;
    for (const Pose& p : poses) {
        SceneObject* o = scene.CreateObject("box");
        o->SetPosition(p.position);
        o->SetLocalEulerAngles(p.euler);
        o->SetLocalScale(p.scale);
        auto* r = o->AddComponent<MeshRenderer>();
        r->SetMesh(mesh);
        r->SetSharedMaterial(material);
        r->SetCastShadows(false);
        renderers.push_back(r);
    }
    const std::vector<uint8_t> shared = Frame();
    EXPECT_EQ(renderer->LastStats().drawCalls, 4) << "the four alike and the mirrored one, twice";

    for (MeshRenderer* r : renderers)
        r->GetMaterial();  // a copy each: nothing is drawn together
    const std::vector<uint8_t> own = Frame();
    EXPECT_EQ(renderer->LastStats().drawCalls, 10);
    ASSERT_EQ(shared.size(), own.size());
    int differing = 0;
    for (size_t i = 0; i < shared.size(); ++i)
        differing += shared[i] != own[i];
    EXPECT_EQ(differing, 0);
    EXPECT_FALSE(Near(WorldPixel(shared, -1.5f, -0.5f), kBackground)) << "a box is drawn";
    EXPECT_FALSE(Near(WorldPixel(shared, 0, -3), kBackground)) << "the mirrored box is drawn";
}

// Meshes built apart with equal content (one box made for each renderer) draw as instances of
// one mesh, with the pixels they have when drawn one by one; an edited copy draws apart.
TEST_P(RendererTest, RenderersOfEqualMeshesAndOneMaterialDrawInOneCallWithTheSamePixels) {
    AddCamera();
    auto material = std::make_shared<Material>(ShaderKind::Lit, "Shared");
    material->SetColor("_BaseColor", {0.3f, 0.8f, 0.4f, 1});
    std::vector<MeshRenderer*> renderers;
    for (const float x : {-2.0f, 0.0f, 2.0f}) {
        SceneObject* o = scene.CreateObject("box");
        o->SetPosition({x, 1, 0});
        o->SetLocalEulerAngles({30, 20 * x, 0});
        auto* r = o->AddComponent<MeshRenderer>();
        r->SetMesh(engine::MeshFactory::Box({1, 1, 1}));
        r->SetSharedMaterial(material);
        r->SetCastShadows(false);
        renderers.push_back(r);
    }
    const std::vector<uint8_t> together = Frame();
    EXPECT_EQ(renderer->LastStats().drawCalls, 1);

    for (MeshRenderer* r : renderers)
        r->GetMaterial();  // a copy each: nothing is drawn together
    const std::vector<uint8_t> apart = Frame();
    EXPECT_EQ(renderer->LastStats().drawCalls, 3);
    ASSERT_EQ(together.size(), apart.size());
    int differing = 0;
    for (size_t i = 0; i < together.size(); ++i)
        differing += together[i] != apart[i];
    EXPECT_EQ(differing, 0);
    for (const float x : {-2.0f, 0.0f, 2.0f})
        EXPECT_FALSE(Near(WorldPixel(together, x, 1), kBackground)) << "the box at " << x;

    for (MeshRenderer* r : renderers)
        r->SetSharedMaterial(material);
    engine::Mesh& edited = *renderers[2]->GetMesh();
    for (Vector3& p : edited.positions)
        p *= 0.5f;
    edited.MarkChanged();
    const std::vector<uint8_t> pixels = Frame();
    EXPECT_EQ(renderer->LastStats().drawCalls, 2) << "the two alike, then the edited one";
    EXPECT_FALSE(Near(WorldPixel(pixels, 2, 1), kBackground)) << "the edited box is drawn";
    EXPECT_TRUE(Near(WorldPixel(pixels, 2.4f, 1.4f), kBackground)) << "at its new size";
}

// A shape outside the view costs no draw; the one inside still shows.
TEST_P(RendererTest, ShapesOutOfTheViewAreNotDrawn) {
    AddCamera();
    const Color ink{0.1f, 0.9f, 0.2f, 1};
    for (float x : {0.0f, 40.0f}) {
        SceneObject* o = scene.CreateObject("disc");
        o->SetPosition({x, 0, 0});
        auto* d = o->AddComponent<engine::DiscShape>();
        d->radius = 1, d->color = ink;
    }
    const std::vector<uint8_t> pixels = Frame();
    EXPECT_TRUE(Near(WorldPixel(pixels, 0, 0), ink));
    EXPECT_EQ(renderer->LastStats().drawCalls, 1);
}

// One resting particle of `size` at (x, y), shown as soon as the system has stepped once.
engine::ParticleSystem* AddParticle(engine::Scene& scene, float x, float y, float size,
                                    std::shared_ptr<engine::Texture> texture = nullptr) {
    SceneObject* o = scene.CreateObject("particle");
    o->SetPosition({x, y, 0});
    auto* ps = o->AddComponent<engine::ParticleSystem>();
    engine::ParticleSettings& s = ps->settings;
    s.shape = engine::ParticleShape::Point;
    s.startSpeed = 0;
    s.startSize = size;
    s.startLifetime = 100;
    s.rateOverTime = 0;
    s.bursts = {{0, 1}};
    s.texture = std::move(texture);
    return ps;
}

// A texture's quadrants land upright on the billboard, its alpha lets the background through, and
// each textured system is one draw while the plain ones share one.
TEST_P(RendererTest, TexturedParticlesShowTheirTextureUprightInOneDrawPerSystem) {
    AddCamera();
    const Color red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1};
    auto texture = std::make_shared<engine::Texture>(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const Color c = y < 4 ? (x < 4 ? red : green) : (x < 4 ? blue : Color{0, 0, 0, 0});
            uint8_t* p = &texture->Pixels()[size_t(y * 8 + x) * 4];
            p[0] = uint8_t(c.r * 255), p[1] = uint8_t(c.g * 255), p[2] = uint8_t(c.b * 255);
            p[3] = uint8_t(c.a * 255);
        }
    AddParticle(scene, 0, 0, 4, texture);
    AddParticle(scene, 0, 3.5f, 0.8f, texture);
    AddParticle(scene, -2.5f, -3.5f, 1);  // two plain dots: one draw
    AddParticle(scene, 2.5f, -3.5f, 1);
    StepFrames(1);

    const std::vector<uint8_t> pixels = Frame();
    EXPECT_TRUE(Near(WorldPixel(pixels, -1.5f, 1.5f), red)) << "top left";
    EXPECT_TRUE(Near(WorldPixel(pixels, 1.5f, 1.5f), green)) << "top right";
    EXPECT_TRUE(Near(WorldPixel(pixels, -1.5f, -1.5f), blue)) << "bottom left";
    EXPECT_TRUE(Near(WorldPixel(pixels, 1.5f, -1.5f), kBackground)) << "transparent";
    EXPECT_TRUE(Near(WorldPixel(pixels, -2.5f, -3.5f), Color::White())) << "a plain dot";
    EXPECT_EQ(renderer->LastStats().drawCalls, 3);
}

// A soft body edits its mesh every frame: same sizes must reuse the buffers.
TEST_P(RendererTest, MeshCacheUpdatesChangedMeshesInPlaceWhileTheirSizesHold) {
    engine::gl::MeshCache cache;  // uses the renderer's current context
    auto mesh = engine::MeshFactory::Icosphere(1, 1);
    mesh->dynamic = true;
    ASSERT_NE(cache.Prepare(*mesh), nullptr);
    EXPECT_EQ(cache.Reallocations(), 1u);

    for (Vector3& p : mesh->positions)
        p *= 2.0f;
    mesh->MarkChanged();
    const engine::gl::GpuMesh* gpu = cache.Prepare(*mesh);
    ASSERT_NE(gpu, nullptr);
    EXPECT_EQ(cache.Reallocations(), 1u) << "same sizes: updated in place";
    EXPECT_EQ(gpu->version, mesh->Version());
    EXPECT_FLOAT_EQ(gpu->bounds.max.y, 2.0f);

    mesh->positions.push_back({0, 0, 0});
    mesh->normals.push_back({0, 1, 0});
    mesh->uvs.push_back({0, 0});
    mesh->MarkChanged();
    cache.Prepare(*mesh);
    EXPECT_EQ(cache.Reallocations(), 2u) << "a vertex more: new storage";

    mesh->indices.push_back(9999);  // past the vertices: not drawable, and said so
    mesh->indices.push_back(0);
    mesh->indices.push_back(1);
    mesh->MarkChanged();
    engine::LogCapture log;
    EXPECT_EQ(cache.Prepare(*mesh), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "past its"), 1);
}

TEST_P(RendererTest, SavePngWritesAPngFileOrSaysWhyNot) {
    AddCamera();
    renderer->Render();
    // One file per process and context: ctest runs the two contexts at the same time.
    const std::string path = ::testing::TempDir() + "renderer_test_" + std::to_string(::getpid()) +
                             "_" + GetParam() + ".png";
    std::string error;
    ASSERT_TRUE(renderer->SavePng(path, &error)) << error;
    std::ifstream file(path, std::ios::binary);
    char signature[8] = {};
    file.read(signature, sizeof signature);
    EXPECT_EQ(std::string(signature, sizeof signature), "\x89PNG\r\n\x1a\n");
    std::remove(path.c_str());

    const std::string bad = ::testing::TempDir() + "no/such/dir/x.png";
    EXPECT_FALSE(renderer->SavePng(bad, &error));
    EXPECT_NE(error.find(bad), std::string::npos) << error;
}

// The blob shadow darkens ground under a caster, never the caster's own top: a flat plate lying
// on the floor (seen from straight above, unlit) shows its own colour all over.
TEST_P(RendererTest, AFlatCastersShadowLeavesItsOwnTopUnshaded) {
    SceneObject& camera = AddCamera()->Owner();
    camera.SetPosition({0, 10, 0});
    camera.SetEulerAngles({90, 0, 0});  // looking down, +Z up the screen
    const Color plate{0.9f, 0.3f, 0.35f, 1};
    auto unlit = std::make_shared<Material>(ShaderKind::Unlit);
    unlit->SetColor("_BaseColor", plate);
    SceneObject* o = scene.CreateObject("plate");
    o->SetPosition({0, 0.02f, 0});
    auto* r = o->AddComponent<MeshRenderer>();
    r->SetMesh(engine::MeshFactory::Box({2, 0.04f, 2}));
    r->SetSharedMaterial(unlit);

    const std::vector<uint8_t> pixels = Frame();
    for (float x : {-0.6f, 0.0f, 0.6f})
        EXPECT_TRUE(Near(WorldPixel(pixels, x, 0), plate)) << "at x " << x;
}

INSTANTIATE_TEST_SUITE_P(Contexts, RendererTest, ::testing::Values("core", "es"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
