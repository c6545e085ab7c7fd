/*
 * Puts one object into the scene, whose component logs at its start and then runs a routine that
 * logs numbered beats.
 */
#include "apps/blobroad/DemoScene.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/Application.h"

namespace blobroad {
namespace {

class Heartbeat : public engine::Component {
public:
    void Start() override {
        engine::Log("Demo scene started");
        StartRoutine(Beat());
    }

private:
    engine::Routine Beat() {
        // The wait comes first, so beat 1 follows the start by a second.
        for (int n = 1;; ++n) {
            co_await engine::WaitForSeconds{1.0f};
            engine::Log("Heartbeat {} at {:.2f} s", n, GetTime().GameTime());
        }
    }
};

}  // namespace

void BuildDemoScene(engine::Application& app) {
    app.GetEngine().GetScene().CreateObject("Demo")->AddComponent<Heartbeat>();
}

}  // namespace blobroad
