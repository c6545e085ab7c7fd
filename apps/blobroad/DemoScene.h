// DemoScene: a tiny stand-in scene for the engine loop: one component that logs when it starts and
// once a second of game time.
#pragma once

namespace engine {
class Application;
}

namespace blobroad {

void BuildDemoScene(engine::Application& app);

}  // namespace blobroad
