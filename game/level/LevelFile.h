// LevelFile: the contents of one level file (content/levels/*.json, format in docs/levels.md),
// read and checked by Parse. Positions are in metres in the background's own space (+Z is the
// road's start direction, +Y up); angles in degrees.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace game {

/// One stretch of road. A gap is a missing stretch: it only moves the next piece on. A hole is a
/// straight end piece with a round opening in its middle over a pit (the level's hole).
struct LevelRoadPiece {
    enum class Type { Straight, Ramp, Curve, Gap, Hole };
    Type type = Type::Straight;
    float length = 4;     // metres; the arc length for curves
    float width = 3;      // metres
    float rise = 0;       // ramp: metres gained over the length (negative: downhill)
    float turn = 0;       // curve: degrees, positive to the left
    float radius = 1.2f;  // hole: the opening, metres
    float depth = 1.6f;   // hole: the pit's floor below the surface, metres
    bool rails = true;
};

/// A box placed in the level: walls, triggers, collision boxes.
struct LevelBox {
    engine::Vector3 position{0, 0, 0};
    engine::Vector3 size{1, 1, 1};      // metres
    engine::Vector3 rotation{0, 0, 0};  // Euler degrees
    engine::Color colour{0.95f, 0.95f, 0.98f, 1};
};

/// A spherical force zone under the "ExternalForce" holder.
struct LevelForceZone {
    enum class Mode { Directional, Radial, Vortex };
    engine::Vector3 position{0, 0, 0};
    engine::Vector3 rotation{0, 0, 0};  // Directional pushes along the rotated +Z
    float radius = 2;                   // metres
    float intensity = 10;               // m/s² at the centre; negative pulls (Radial)
    float falloff = 1;
    Mode mode = Mode::Directional;
};

/// A scenery prop: a shape with a collider, static or (dynamic) a rigid body.
struct LevelProp {
    enum class Shape { Box, Cylinder, Sphere };
    Shape shape = Shape::Box;
    engine::Vector3 size{1, 1, 1};  // metres: box edges; cylinder (diameter, height, -); sphere x
    engine::Vector3 position{0, 0, 0};
    engine::Vector3 rotation{0, 0, 0};
    engine::Color colour{1, 1, 1, 1};
    bool dynamic = false;
    float mass = 1;  // kilograms, dynamic props only
};

/// A gate the body passes through: a frame around an opening with its "ColliderPass" trigger.
struct LevelGate {
    engine::Vector3 position{0, 0, 0};       // the opening's bottom centre
    engine::Vector3 rotation{0, 0, 0};       // the body passes along the rotated +Z
    float width = 3.2f, height = 2.2f;       // metres, the opening
    std::vector<LevelForceZone> forceZones;  // in the gate's own space
};

/// A door across the road that opens after six contacts.
struct LevelDoor {
    engine::Vector3 position{0, 0, 0};  // the wall's foot, on the road
    engine::Vector3 rotation{0, 0, 0};  // the body comes from the rotated -Z
    float width = 3;                    // metres, the wall (the opening once down)
};

/// A platform whose button rains food once.
struct LevelPushButton {
    engine::Vector3 position{0, 0, 0};  // the platform's centre, on the road
    engine::Vector3 rotation{0, 0, 0};
};

/// A pickup item, or with `count` above 1 a row of them spaced evenly from `position` to `rowEnd`
/// (both ends included). The item's root sits at the position; its model stands above it.
struct LevelItem {
    enum class Kind { Gem, Food, Fire, Match, Coin, Blade, BulletPack };
    Kind kind = Kind::Gem;
    engine::Vector3 position{0, 0, 0};  // a row's first item
    engine::Vector3 rotation{0, 0, 0};  // Euler degrees, every item of a row alike
    engine::Vector3 rowEnd{0, 0, 0};    // a row's last item
    int count = 1;
};

/// Where the built-in player holds a vertical drag offset.
struct AutoplayHint {
    float fromZ = 0, toZ = 0;  // metres along the background's Z
    float drag = 0;            // viewport units, -0.1 .. +0.1
};

/// A platform that pulses in size (PlatformResize): a solid slab the body rides on.
struct LevelPulsingPlatform {
    engine::Vector3 position{0, 0, 0};
    engine::Vector3 rotation{0, 0, 0};
    engine::Vector3 size{3, 0.3f, 3};     // metres
    float delay = 0;                      // seconds of real time before the first pulse
    std::optional<engine::Color> colour;  // default: a lighter shade of the road's colour
};

/// A waterfall pouring from `height` above its position down to it (Waterfall).
struct LevelWaterfall {
    engine::Vector3 position{0, 0, 0};  // where the water lands
    engine::Vector3 rotation{0, 0, 0};  // its face looks along the rotated -Z
    float height = 3;                   // metres
    float width = 1.5f;                 // metres
    float startDelay = 0;               // seconds: real time, or game time within the loop
    bool loop = false;
    float duration = 2;  // seconds open per loop
    bool rotate = false;
    float rotationRangeY = 20;  // degrees either way
    bool move = false;
    float moveRangeX = 1;  // metres
};

/// A spinning bar or paddle wheel turning about its local Z (PhysicsAnimation).
struct LevelSpinner {
    engine::Vector3 position{0, 0, 0};  // the hub
    engine::Vector3 rotation{0, 0, 0};
    float length = 3;  // metres, tip to tip of a bar
    float speed = 90;  // degrees per second
    int arms = 2;      // 2: a bar; 3 and more: a paddle wheel
    engine::Color colour{1.0f, 0.42f, 0.25f, 1};
};

/// A barrier that only stands while the home screen is up (Stopper).
struct LevelStopper {
    engine::Vector3 position{0, 0, 0};
    engine::Vector3 size{3, 0.8f, 0.25f};  // metres
    engine::Vector3 rotation{0, 0, 0};
    engine::Color colour{1.0f, 0.55f, 0.2f, 1};
};

/// A shooting target: a stack of light "Block" boxes or a "Board" panel on a post.
struct LevelTarget {
    enum class Kind { Block, Board };
    Kind kind = Kind::Board;
    engine::Vector3 position{0, 0, 0};  // block: the stack's foot; board: the panel's centre
    engine::Vector3 rotation{0, 0, 0};  // Euler degrees
    engine::Vector3 size{2, 2, 0.3f};   // metres: a block box's edges; the board panel's
    int stack = 1;                      // block: boxes stacked
    float post = 1.2f;                  // board: metres of post below the panel (0: none)
};

/// Where the built-in player flicks up to fire the cannon: once as the body passes z.
struct AutoplayShot {
    float z = 0;  // metres along the background's Z
};

/// The world under and around the road: water, islands in water, or rolling terrain, with far
/// scenery. Unset colours follow the level's sky and road colours.
struct LevelGround {
    enum class Kind { Water, Islands, Terrain };
    Kind kind = Kind::Islands;
    std::optional<engine::Color> colour;       // the land (islands, terrain, far hills)
    std::optional<engine::Color> waterColour;  // the water (water, islands)
    float depth = 5;  // metres from the road's lowest surface down to the water or the ground
};

struct LevelFile {
    std::string source;  // the file name, for messages
    std::optional<int> sky;
    engine::Vector3 position{0, 0, 0};  // where the background is placed
    engine::Vector3 rotation{0, 0, 0};
    engine::Color roadColour{0.55f, 0.78f, 1.0f, 1};
    std::vector<LevelRoadPiece> road;
    std::vector<LevelBox> walls;
    std::vector<LevelBox> collisionBoxes;  // invisible solid boxes
    std::optional<LevelBox> goal;
    std::optional<LevelBox> hole;  // the HoleTrigger pit floor; the ArrowGuide sits above it
    std::vector<LevelBox> drops;   // ColliderDrop triggers
    std::vector<LevelBox> passes;  // ColliderPass triggers
    std::optional<LevelBox> helicopter;
    std::vector<LevelForceZone> forceZones;
    std::vector<LevelProp> props;
    std::vector<AutoplayHint> hints;
    std::vector<LevelGate> gates;
    std::vector<LevelDoor> doors;
    std::vector<LevelPushButton> pushButtons;
    std::vector<LevelPulsingPlatform> pulsingPlatforms;
    std::vector<LevelWaterfall> waterfalls;
    std::vector<LevelSpinner> spinners;
    std::vector<LevelStopper> stoppers;
    std::vector<LevelItem> items;
    int bullets = 0;  // cells on the cannon's belt at the start
    std::vector<LevelTarget> targets;
    std::vector<AutoplayShot> shots;
    LevelGround ground;

    /// Reads and checks `text`. On failure returns nullopt and appends one message per problem,
    /// each "SOURCE: JSON.PATH: reason" (e.g. "level2.json: road[3].type: unknown piece type").
    static std::optional<LevelFile> Parse(std::string_view text, const std::string& source,
                                          std::vector<std::string>* errors);
    /// Reads the file at `path` (source named by its file name) and parses it.
    static std::optional<LevelFile> Load(const std::string& path, std::vector<std::string>* errors);
};

}  // namespace game
