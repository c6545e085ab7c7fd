// CommandLine: the blobroad options (see README.md). A bad option or value is an error naming it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/Application.h"

namespace blobroad {

struct CommandLine {
    engine::ApplicationOptions app;
    bool help = false;
    bool autoplay = false;
    int plays = -1;
    /// Check every level file and exit (0: all valid, 1: any broken or none found).
    bool checkLevels = false;
    /// With checkLevels: also play each level headless with the built-in player.
    bool play = false;
    /// Plays start at this level (1 up) and the run saves no progress; 0: the stored level.
    int level = 0;
    /// Rebuild a level when its file changes, and show its errors in the window and the log.
    bool watchLevels = false;
    /// Where the level files are; empty: the first content/levels found from the working
    /// directory or the executable's folder upwards.
    std::string levelsDir;
};

/// Parses argv; on failure returns nullopt and sets `error` to a one-line message.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args,
                                            std::string* error);

/// The option list printed by --help.
const char* UsageText();

}  // namespace blobroad
