// LevelLoader: turns level files into scene content: a background template (engine::Prefab) per
// file, and the level objects "Level1".."LevelN" for the scene builder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Prefab.h"
#include "game/level/LevelFile.h"

namespace engine {
class ForceZone;
class SceneObject;
}  // namespace engine

namespace game {

class Level;

class LevelLoader {
public:
    /// The background template of a checked file. It builds, under its root:
    /// "ContainerRoad/Road Mesh Holder" (one merged road mesh: renderer and MeshCollider),
    /// "Walls", "CollisionBoxes", "Goal", "Hole" (with "HoleTrigger" and "ArrowGuide"),
    /// "ColliderDrop" triggers (the file's, then a catch zone CATCH_DEPTH below the road's
    /// lowest point reaching CATCH_MARGIN past the road on every side), "ColliderPass" triggers,
    /// "Helicopter", "ExternalForce" (its force zones inactive) and "Props". The road mesh is made
    /// once and shared by every instance.
    static engine::Prefab BuildTemplate(const LevelFile& file);

    static constexpr float CATCH_DEPTH = 15;     // metres below the road's lowest point
    static constexpr float CATCH_MARGIN = 60;    // metres past the road's ends and sides
    static constexpr float CATCH_THICKNESS = 4;  // metres; a fast fall cannot step over it

    /// Force zone `z` as the inactive child "ForceZone{index}" of `parent` (the level's
    /// "ExternalForce" holder or a gate); it is bound to the player's solver when it starts.
    static engine::ForceZone* BuildForceZone(engine::SceneObject& parent, size_t index,
                                             const LevelForceZone& z);

    /// Every *.json in `dir`, ordered by the number in the file name (level2 before level10).
    static std::vector<std::filesystem::path> LevelFiles(const std::filesystem::path& dir);

    /// Loads every level file of `dir`; broken files are left out, their messages appended to
    /// `errors`. A folder without level files is an error too.
    static std::vector<LevelFile> LoadDirectory(const std::filesystem::path& dir,
                                                std::vector<std::string>* errors);

    /// Creates one inactive level object per valid file under `parent`, named "Level1",
    /// "Level2", ... in file order, each with its background template, hints, sky index and items.
    /// Each template makes its road and world meshes when its level is first built.
    static std::vector<Level*> BuildLevels(engine::SceneObject& parent,
                                           const std::filesystem::path& dir,
                                           std::vector<std::string>* errors);
    /// The same from files read already (LoadDirectory's).
    static std::vector<Level*> BuildLevels(engine::SceneObject& parent,
                                           const std::vector<LevelFile>& files);

    /// The first "content/levels" folder found in one of `starts` or their ancestors.
    static std::optional<std::filesystem::path> FindLevelsDir(
        const std::vector<std::filesystem::path>& starts);
};

}  // namespace game
