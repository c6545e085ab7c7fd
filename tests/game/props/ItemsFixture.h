// ItemsFixture: the props scene with the item feedback templates ("EffectGetScore", a sprite;
// "MatchOff") in the pool, the player's follow point at Z 0 as the body's position, two touching
// colliders (one on layer "PlayerBody", one on "Default") and the traced haptic pulses.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/game/props/PropsFixture.h"

namespace testsupport {

class ItemsFixture : public PropsFixture {
protected:
    engine::SphereCollider* body = nullptr;   // on "PlayerBody"
    engine::SphereCollider* other = nullptr;  // on "Default"
    int haptics = 0;                          // traced light pulses

    void AddToScene(engine::Application& app) override {
        PropsFixture::AddToScene(app);
        // The sparkle as the particle manager hands it out: a particle system that returns itself.
        pool->staticObjectPoolTemplates.at(0).source =
            engine::Prefab{"EffectSparkle", [](engine::SceneObject& o) {
                               o.AddComponent<engine::ParticleSystem>();
                               o.AddComponent<game::DestroyAuto>()->time = 0.5f;
                           }};
        pool->staticObjectPoolTemplates.push_back(
            {"score",
             engine::Prefab{
                 "EffectGetScore",
                 [](engine::SceneObject& o) { o.AddComponent<engine::SpriteRenderer>(); }},
             1});
        pool->staticObjectPoolTemplates.push_back(
            {"matchOff", engine::Prefab{"MatchOff", [](engine::SceneObject&) {}}, 1});
    }

    void SetUp() override {
        PropsFixture::SetUp();
        Engine().GetTrace().SetSink([this](std::string_view line) {
            const nlohmann::json j = nlohmann::json::parse(line);
            if (j["ev"] == "haptic" && j["kind"] == "Light") ++haptics;
        });
        s.managers.player->SetFollow(s.playerFollow);
        s.playerFollow->SetPosition({0, 1, 0});
        engine::SceneObject* b = Scene().CreateObject("Body");
        b->SetLayer(engine::PhysicsWorld::LayerIndex("PlayerBody"));
        body = b->AddComponent<engine::SphereCollider>();
        other = Scene().CreateObject("Stone")->AddComponent<engine::SphereCollider>();
    }

    /// An item of kind T with a mesh renderer, `z` ahead of the body's start.
    template <class T>
    T* MakeItem(float z) {
        engine::SceneObject* o = Scene().CreateObject("Item");
        o->SetPosition({0, 0, z});
        o->AddComponent<engine::MeshRenderer>();
        return o->AddComponent<T>();
    }

    void MoveBodyTo(float z) { s.playerFollow->SetPosition({0, 1, z}); }

    /// Active pooled objects named `name` anywhere in the scene.
    int ActiveNamed(const std::string& name) {
        int n = 0;
        const auto count = [&](auto& self, engine::SceneObject& o) -> void {
            if (o.Name() == name && o.ActiveInHierarchy()) ++n;
            for (int i = 0; i < o.ChildCount(); ++i)
                self(self, *o.Child(i));
        };
        for (int i = 0; i < Scene().RootCount(); ++i)
            count(count, *Scene().Root(i));
        return n;
    }
};

}  // namespace testsupport
