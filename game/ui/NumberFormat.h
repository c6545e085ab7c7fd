// NumberFormat: numbers with group separators: whole numbers in the game's language ("n0") and
// one decimal for developers ("n1").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/platform/DeviceInfo.h"

namespace game {

class NumberFormat {
public:
    /// `value` rounded to the nearest integer (halves to even), in groups of three digits joined
    /// by `separator`: 1234567 -> "1,234,567", -1234 -> "-1,234".
    static std::string GroupDigits(double value, std::string_view separator = ",");
    /// The group separator of `language`: "." for German and Spanish, a no-break space for
    /// French, "," otherwise (English, Japanese, Korean and unknown languages).
    static std::string_view SeparatorFor(engine::SystemLanguage language);
    /// GroupDigits with the separator of the language in use.
    static std::string N0(double value);
    /// One decimal with "," between groups of three ("1,234.5"), as the developer console shows
    /// its timer.
    static std::string N1(double value);
};

}  // namespace game
