// VisualQuality: the rendering quality choice stored in the user record; values are stable.
#pragma once

#include <cstdint>

namespace game {

enum class VisualQuality : std::int32_t {
    Low = 0,
    Medium = 1,
    High = 2,
    None = 3,  ///< no choice made
};

/// The enumerator's name ("Medium"); "None" for values out of range.
const char* VisualQualityName(VisualQuality quality);

/// True for the four enumerators' values.
bool IsVisualQuality(int value);

}  // namespace game
