// TimeScaleFixture: a headless engine with the rigid world and a scene holding a TimeScaleControl
// on "TimeScaleControl"; a test adds global clocks and groups in Load's builder, so the control's
// creation registers them. Frames of 0.01 s make the start-up timings easy to read.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/timescale/GlobalClock.h"
#include "game/timescale/LocalClock.h"
#include "game/timescale/TimeScaleControl.h"
#include "game/timescale/TimeScaleGroup.h"
#include "tests/support/EngineFixture.h"

namespace testsupport {

class TimeScaleFixture : public EngineFixture {
protected:
    engine::LogCapture log;
    engine::PhysicsWorld& world = engine.Module<engine::PhysicsWorld>();
    engine::SceneObject* controlObject = nullptr;
    game::TimeScaleControl* control = nullptr;

    /// Builds the control, then `build` adds to it, as one creation phase.
    void Load(const std::function<void()>& build) {
        engine.LoadScene([&](engine::Scene& s) {
            controlObject = s.CreateObject("TimeScaleControl");
            control = controlObject->AddComponent<game::TimeScaleControl>();
            if (build) build();
        });
    }

    /// Destroys the control's object (and what it carries), so a table's next case loads afresh.
    void Unload() {
        scene.Destroy(controlObject);
        Step();
    }

    game::GlobalClock* AddGlobal(const std::string& key, float local = 1,
                                 const std::string& parent = "",
                                 game::ClockBlend blend = game::ClockBlend::Multiplicative) {
        auto* clock = controlObject->AddComponent<game::GlobalClock>();
        clock->SetKey(key);
        clock->SetLocalTimeScale(local);
        clock->SetParentKey(parent);
        clock->SetParentBlend(blend);
        return clock;
    }

    /// A group in global mode on a child of the control.
    game::TimeScaleGroup* AddGroup(const std::string& key, const std::string& name = "Group") {
        auto* group = controlObject->CreateChild(name)->AddComponent<game::TimeScaleGroup>();
        group->SetGlobalClockKey(key);
        return group;
    }

    /// Frames of 0.01 s.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            engine.Step(0.01);
    }
};

}  // namespace testsupport
