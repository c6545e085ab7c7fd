// The headless frame benchmark: a scene like a level (30 road pieces, 40 props, one 642-vertex
// dynamic mesh rewritten every frame with spots in its vertex colours and its eyes' quad, 3
// particle systems, sky, shadows, the world around a level: water, pillars, islands, far hills and
// clouds) rendered offscreen at 720 x 1280, at full resolution and at the layout's render scale.
// Reports CPU ms per frame (median and p99 over the measured frames), draw calls and heap
// allocations per frame. Skipped when no OpenGL surface can be made.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bench/RenderedFrames.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/level/BodyFace.h"
#include "game/level/BodyPattern.h"
#include "game/level/LevelFile.h"
#include "game/level/WorldBuilder.h"

namespace {

using engine::SceneObject;
using engine::Vector3;

constexpr int kWidth = 720, kHeight = 1280;

std::shared_ptr<engine::Material> Lit(const engine::Color& c) {
    auto m = std::make_shared<engine::Material>(engine::ShaderKind::Lit);
    m->SetColor("_BaseColor", c);
    return m;
}

// Rewrites the body's vertices every frame, like the soft body does.
class Wobble : public engine::Component {
public:
    std::shared_ptr<engine::Mesh> mesh;
    std::vector<Vector3> rest;
    void Start() override { rest = mesh->positions; }
    void Update() override {
        const float t = static_cast<float>(GetTime().GameTime());
        for (size_t i = 0; i < rest.size(); ++i)
            mesh->positions[i] = rest[i] * (1.0f + 0.05f * std::sin(t * 3 + rest[i].y * 4));
        mesh->RecalculateNormals();
        mesh->MarkChanged();
    }
};

void BuildLevel(engine::Scene& scene) {
    SceneObject* sun = scene.CreateObject("Sun");
    sun->SetEulerAngles({50, -30, 0});
    sun->AddComponent<engine::Light>();

    SceneObject* cam = scene.CreateObject("MainCamera");
    // High behind the start, looking down the road, so most of the level is in view.
    cam->SetPosition({0, 9, -8});
    cam->SetEulerAngles({22, 0, 0});
    cam->AddComponent<engine::Camera>()->SetClipPlanes(0.1f, 300);

    SceneObject* sky = scene.CreateObject("Sky");
    auto skyMat = std::make_shared<engine::Material>(engine::ShaderKind::Sky);
    skyMat->SetColor("_TopColor", {0.45f, 0.75f, 1.0f});
    skyMat->SetColor("_MidColor", {0.75f, 0.9f, 1.0f});
    auto* skyRenderer = sky->AddComponent<engine::MeshRenderer>();
    skyRenderer->SetMesh(engine::MeshFactory::Quad(2, 2));
    skyRenderer->SetSharedMaterial(skyMat);
    skyRenderer->SetCastShadows(false);

    auto road = Lit({0.85f, 0.87f, 0.95f});
    engine::RoadPiece piece;
    Vector3 at{0, 0, 0};
    for (int i = 0; i < 30; ++i) {
        SceneObject* o = scene.CreateObject("Road");
        o->SetPosition(at);
        auto* r = o->AddComponent<engine::MeshRenderer>();
        r->SetMesh(engine::MeshFactory::Road(piece));
        r->SetSharedMaterial(road);
        r->SetCastShadows(false);
        at.z += piece.length;
    }
    // The world under a road of the same length.
    game::LevelFile file;
    file.road.push_back({game::LevelRoadPiece::Type::Straight, 30 * piece.length, piece.width});
    game::WorldBuilder::Add(*scene.CreateObject("Background"),
                            game::WorldBuilder::Build(file, {0.45f, 0.75f, 1.0f}));

    const auto box = engine::MeshFactory::Box({0.6f, 0.6f, 0.6f});
    const engine::Color colors[] = {
        {1, 0.45f, 0.4f}, {0.4f, 0.8f, 0.5f}, {1, 0.8f, 0.3f}, {0.5f, 0.6f, 1}};
    std::shared_ptr<engine::Material> props[4];
    for (int i = 0; i < 4; ++i)
        props[i] = Lit(colors[i]);
    for (int i = 0; i < 40; ++i) {
        SceneObject* o = scene.CreateObject("Prop");
        o->SetPosition({(i % 2 ? 1.0f : -1.0f), 0.3f, 2.0f + i * 2.8f});
        auto* r = o->AddComponent<engine::MeshRenderer>();
        r->SetMesh(box);
        r->SetSharedMaterial(props[i % 4]);
    }

    SceneObject* body = scene.CreateObject("Body");
    body->SetPosition({0, 0.6f, 1});
    auto mesh = engine::MeshFactory::Icosphere(0.5f, 3);
    mesh->dynamic = true;
    auto* r = body->AddComponent<engine::MeshRenderer>();
    r->SetMesh(mesh);
    const engine::Color pink{1.0f, 0.55f, 0.75f};
    game::BodyPattern::Paint(*mesh, pink);
    r->SetSharedMaterial(Lit(pink));
    body->AddComponent<Wobble>()->mesh = mesh;
    // The body's eyes: one textured quad on its camera side.
    SceneObject* face = body->CreateChild("Face");
    face->SetLocalPosition({0, 0.2f, -0.48f});
    auto* eyes = face->AddComponent<engine::SpriteRenderer>();
    eyes->sprite = game::BodyFace::EyesTexture(false);
    eyes->size = {0.62f, 0.31f};

    for (int i = 0; i < 3; ++i) {
        SceneObject* o = scene.CreateObject("Effect");
        o->SetPosition({-1.5f + 1.5f * i, 0.5f, 6.0f});
        auto* ps = o->AddComponent<engine::ParticleSystem>();
        ps->settings.rateOverTime = 40;
        ps->settings.startLifetime = 1.5f;
        ps->settings.startSpeed = 2;
        ps->settings.startSize = 0.2f;
        ps->settings.maxParticles = 100;
    }
}

void BM_FrameLevelScene(benchmark::State& state) {
    bench::RunRenderedFrames(state, kWidth, kHeight, BuildLevel, 180);
}
BENCHMARK(BM_FrameLevelScene)->Unit(benchmark::kMillisecond)->Iterations(300);

// The same without edge smoothing: the worlds go to the frame as drawn, one full-screen pass less.
void BM_FrameLevelSceneUnsmoothed(benchmark::State& state) {
    bench::RunRenderedFrames(state, kWidth, kHeight, BuildLevel, 180, 1.0f, false);
}
BENCHMARK(BM_FrameLevelSceneUnsmoothed)->Unit(benchmark::kMillisecond)->Iterations(300);

// The same at the layout's rendering resolution for a 720 x 1280 phone (554 x 985): the worlds
// drawn smaller and scaled up, the UI at full size.
void BM_FrameLevelSceneScaled(benchmark::State& state) {
    bench::RunRenderedFrames(state, kWidth, kHeight, BuildLevel, 180, 554.0f / 720.0f);
}
BENCHMARK(BM_FrameLevelSceneScaled)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
