// PropsFixture: the flow test scene plus an object pool with one pooled effect ("EffectSparkle",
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

    void SetUp() override {
        FlowFixture::SetUp();
        {
            engine::CreationBatch batch(Scene());  // the entries are set before the pool fills
            pool = Scene().CreateObject("ObjectPool")->AddComponent<game::ObjectPool>();
            pool->staticObjectPoolTemplates = {
                {"sparkle",
                 engine::Prefab{"EffectSparkle",
                                [](engine::SceneObject& o) {
                                    o.AddComponent<game::DestroyAuto>()->time = 0.5f;
                                }},
                 2}};
        }
        s.m.objectPool = pool;
        s.root->Manager().Set(s.m);
    }
};

}  // namespace testsupport
