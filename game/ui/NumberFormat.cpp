/*
 * Builds grouped numbers by hand, digit by digit, so the separator follows the game's language in
 * N0 and stays a comma in N1.
 */
#include "game/ui/NumberFormat.h"

#include <fmt/format.h>

#include <cmath>

#include "game/services/LocalizationManager.h"

namespace game {

std::string NumberFormat::GroupDigits(double value, std::string_view separator) {
    // Halves go to the even neighbour, as the "n0" format rounds.
    const double rounded = std::nearbyint(value);
    // Tested after rounding, so -0.4 gives "0" and not "-0".
    const bool negative = rounded < 0;
    const std::string digits =
        std::to_string(static_cast<long long>(negative ? -rounded : rounded));
    std::string out;
    if (negative) out += '-';
    for (size_t i = 0; i < digits.size(); ++i) {
        // A separator goes in wherever a multiple of three digits is left: in 1234567, before the
        // 2 and the 5.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += separator;
        out += digits[i];
    }
    return out;
}

std::string_view NumberFormat::SeparatorFor(engine::SystemLanguage language) {
    switch (language) {
        case engine::SystemLanguage::German:
        case engine::SystemLanguage::Spanish:
            return ".";
        case engine::SystemLanguage::French:
            return "\u00A0";
        default:
            return ",";
    }
}

std::string NumberFormat::N0(double value) {
    return GroupDigits(value, SeparatorFor(LocalizationManager::CurrentLanguage()));
}

std::string NumberFormat::N1(double value) {
    const std::string digits = fmt::format("{:.1f}", std::fabs(value));
    const size_t whole = digits.find('.');
    std::string out;
    // The minus is dropped when the digits round to zero: -0.04 gives "0.0". Grouping below stops
    // at the decimal point.
    if (value < 0 && digits != "0.0") out.push_back('-');
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && i < whole && (whole - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

}  // namespace game
