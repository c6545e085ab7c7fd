// CommandLine: the blobroad options (see README.md). A bad option or value is an error naming it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Application.h"

namespace blobroad {

struct CommandLine {
    engine::ApplicationOptions app;
    bool help = false;
    bool autoplay = false;
    int plays = -1;
};

/// Parses argv; on failure returns nullopt and sets `error` to a one-line message.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args,
                                            std::string* error);

/// The option list printed by --help.
const char* UsageText();

}  // namespace blobroad
