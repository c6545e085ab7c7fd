/*
 * Keeps the version table as a compile-time array; the span and the reference handed out point
 * into it and stay valid throughout the run.
 */
#include "game/ui/TrackedBundleVersion.h"

#include <array>

namespace game {
namespace {

constexpr std::array<TrackedBundleVersion::Entry, 3> kVersions{{
    {"0.1.0", 1},
    {"0.2.0", 2},
    {"0.3.0", 3},
}};

}  // namespace

std::span<const TrackedBundleVersion::Entry> TrackedBundleVersion::Versions() {
    return kVersions;
}

const TrackedBundleVersion::Entry& TrackedBundleVersion::Current() {
    return kVersions[0];
}

}  // namespace game
