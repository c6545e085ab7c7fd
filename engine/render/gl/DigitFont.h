// DigitFont: a built-in 3x5 pixel font for the developer overlay: digits, '.', space and the few
// capitals the overlay's labels use (C D I M P R S T U). Other characters draw as blanks.
#pragma once

#include <cstdint>

namespace engine::gl {

class DigitFont {
public:
    static constexpr int kWidth = 3, kHeight = 5;
    static constexpr int kAdvance = kWidth + 1;  // pixels from one glyph to the next

    /// Row `row` (0 = top) of `c`'s glyph: bit 2 is the left pixel, bit 0 the right one.
    static uint8_t Row(char c, int row);
};

}  // namespace engine::gl
