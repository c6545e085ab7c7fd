// HelicopterBuilder: the level's rescue helicopter: `Helicopter`, the trigger box the body rolls
// into, with its `Helicopter` component and the craft hovering above it: `HelicopterBody` (cabin,
// windows, tail boom and fin, mast and skids in one vertex-coloured mesh), the turning `Rotor`
// (four blades and a hub) and `TailRotor`, and the `Rope` hanging from the winch with its `Hook`.
#pragma once

namespace engine {
class SceneObject;
}

namespace game {

struct LevelBox;

class HelicopterBuilder {
public:
    static constexpr float HOVER_HEIGHT = 1.9f;  // the cabin's centre above the trigger's top, m

    static void Build(engine::SceneObject& root, const LevelBox& box);
};

}  // namespace game
