// TrackedBundleVersion: the application's version table, fixed at build time; Current is the entry
// of this release.
#pragma once

#include <span>
#include <string_view>

namespace game {

class TrackedBundleVersion {
public:
    struct Entry {
        std::string_view version;  // "major.minor.patch"
        int index = 0;             // 1-based position in the table
    };

    /// Every released version, oldest first.
    static std::span<const Entry> Versions();
    /// This release: "0.1.0".
    static const Entry& Current();
};

}  // namespace game
