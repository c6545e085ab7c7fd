// DoorBuilder: the level file's doors under "Doors". Each "Door{i}" (its origin on the road at the
// door's foot, facing the body along +Z) holds a Door with:
//   "Center"   the wall across the opening (solid, relayed), sinking as the door opens;
//   "Side"     the two side panels ("SideLeft", "SideRight"), each with a number holder
//              ("NumbersLeft", "NumbersRight") of digit objects "0".."5";
//   "Buttons"  three round floor buttons in front of the wall (solid, relayed), pressed along the
//              holder's local Z, which points up; they share the button material.
#pragma once

#include <vector>

#include "game/level/LevelFile.h"

namespace engine {
class SceneObject;
}

namespace game {

class DoorBuilder {
public:
    static constexpr float CENTER_HEIGHT = 2;                                         // metres
    static constexpr float CENTER_THICKNESS = 0.3f;                                   // metres
    static constexpr float SIDE_WIDTH = 0.7f, SIDE_HEIGHT = 2.3f, SIDE_DEPTH = 0.5f;  // metres
    static constexpr float BUTTON_RADIUS = 0.36f, BUTTON_HEIGHT = 0.16f;              // metres
    static constexpr float BUTTON_AHEAD = 0.9f;  // metres from the wall towards the body
    static constexpr float DIGIT_HEIGHT = 0.7f;  // metres
    /// World metres of outline per unit of the button material's "_OutlineWidth".
    static constexpr float OUTLINE_SCALE = 0.012f;

    static void BuildDoors(engine::SceneObject& root, const std::vector<LevelDoor>& doors);
};

}  // namespace game
