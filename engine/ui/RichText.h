// RichText: splits text with colour tags `<color=#RRGGBB>` / `<color=#RRGGBBAA>` ... `</color>`
// into runs of plain text and colour.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

/// A stretch of UTF-8 text drawn in one colour.
struct TextRun {
    std::string text;
    Color color;
    friend bool operator==(const TextRun&, const TextRun&) = default;
};

/// Tags nest: `</color>` returns to the colour outside it. A tag that does not parse (bad hex,
/// unknown name, no closing `>`) and a `</color>` with nothing open are kept as plain text;
/// tags left open run to the end. Adjacent text of one colour forms one run.
class RichText {
public:
    /// Parses `text` with `baseColor` outside all tags. Reuses `out`'s storage.
    static void Parse(std::string_view text, const Color& baseColor, std::vector<TextRun>& out);
    static std::vector<TextRun> Parse(std::string_view text, const Color& baseColor);
    /// `text` with every valid tag removed.
    static std::string StripTags(std::string_view text);
};

}  // namespace engine
