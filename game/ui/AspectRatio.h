// AspectRatio: the known screen aspect-ratio classes (width : height); values are stable.
#pragma once

#include <cstdint>

namespace game {

enum class AspectRatio : std::int32_t {
    None = 0,
    _9By16 = 1,
    _10By16 = 2,
    _3By5 = 3,
    _2By3 = 4,
    _3By4 = 5,
    _3By4_3 = 6,
    _600By1024 = 7,
    _9By18 = 8,
    _9By18_5 = 9,
    _9By18_7 = 10,
    _9By19 = 11,
    _9By19_5 = 12,
};

/// The enumerator's name ("_9By16"); "None" for values out of range.
const char* AspectRatioName(AspectRatio ratio);

}  // namespace game
