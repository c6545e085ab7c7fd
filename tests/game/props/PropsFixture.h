// PropsFixture: the flow test scene whose object pool holds one pooled effect ("EffectSparkle",
// returned by DestroyAuto after 0.5 s).
#pragma once

#include "engine/core/Scene.h"
#include "game/app/ObjectPool.h"
#include "game/props/DestroyAuto.h"
#include "tests/game/flow/FlowFixture.h"

namespace testsupport {

class PropsFixture : public FlowFixture {
protected:
    game::ObjectPool* pool = nullptr;

    // Before the pool's creation step fills it.
    void AddToScene(engine::Application& /*app*/) override {
        pool = s.managers.objectPool;
        pool->staticObjectPoolTemplates = {
            {"sparkle",
             engine::Prefab{
                 "EffectSparkle",
                 [](engine::SceneObject& o) { o.AddComponent<game::DestroyAuto>()->time = 0.5f; }},
             2}};
    }
};

}  // namespace testsupport
