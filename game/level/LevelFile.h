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

/// One stretch of road. A gap is a missing stretch: it only moves the next piece on.
struct LevelRoadPiece {
    enum class Type { Straight, Ramp, Curve, Gap };
    Type type = Type::Straight;
    float length = 4;  // metres; the arc length for curves
    float width = 3;   // metres
    float rise = 0;    // ramp: metres gained over the length (negative: downhill)
    float turn = 0;    // curve: degrees, positive to the left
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

/// Where the built-in player holds a vertical drag offset.
struct AutoplayHint {
    float fromZ = 0, toZ = 0;  // metres along the background's Z
    float drag = 0;            // viewport units, -0.1 .. +0.1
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
    int bullets = 0;  // cells on the cannon's belt at the start
    std::vector<LevelTarget> targets;
    std::vector<AutoplayShot> shots;

    /// Reads and checks `text`. On failure returns nullopt and appends one message per problem,
    /// each "SOURCE: JSON.PATH: reason" (e.g. "level2.json: road[3].type: unknown piece type").
    static std::optional<LevelFile> Parse(std::string_view text, const std::string& source,
                                          std::vector<std::string>* errors);
    /// Reads the file at `path` (source named by its file name) and parses it.
    static std::optional<LevelFile> Load(const std::string& path, std::vector<std::string>* errors);
};

}  // namespace game
