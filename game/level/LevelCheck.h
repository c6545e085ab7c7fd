// LevelCheck: reads one level file and builds its background template, as a play would, and says
// what it found in the words of `blobroad --check-levels`: "FILE: OK", or one line per problem.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Prefab.h"
#include "game/level/LevelFile.h"

namespace game {

class Level;

struct LevelCheck {
    std::string fileName;                      // the file's name, as the lines give it
    std::optional<LevelFile> file;             // the file, when it is valid
    std::optional<engine::Prefab> background;  // its background template, when it built
    std::vector<std::string> lines;            // "FILE: OK", or each problem

    bool Ok() const { return background.has_value(); }

    /// Reads and checks the file at `path` and builds its template.
    static LevelCheck Run(const std::filesystem::path& path);
    /// Gives `level` this valid check's template and the file's hints, items, sky, bullets and
    /// shots (what LevelLoader gives each level it builds).
    void ApplyTo(Level& level) const;
};

}  // namespace game
