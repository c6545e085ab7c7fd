// TextLayout: places the glyphs of a (rich) UTF-8 string in a box: size, alignment, line spacing
// and wrapping, giving coloured quads for the renderer.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/RichText.h"

namespace engine {

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

struct TextStyle {
    float size = 32;  // pixel size of the font (rounded to whole pixels)
    Color color = Color::White();
    HorizontalAlign horizontal = HorizontalAlign::Left;
    VerticalAlign vertical = VerticalAlign::Top;
    float lineSpacing = 1;  // multiple of the font's line height
    bool wrap = true;       // break lines that exceed the box width
    bool richText = true;   // interpret colour tags

    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

/// One glyph to draw: a rectangle in box pixels (origin top-left, y down) and its atlas uv.
struct GlyphQuad {
    Vector2 min{0, 0}, max{0, 0};
    Vector4 uv{0, 0, 0, 0};  // (u0, v0, u1, v1)
    Color color;
};

/// Decodes UTF-8 into code points, reusing `out`; malformed bytes become U+FFFD.
void DecodeUtf8(std::string_view text, std::vector<char32_t>& out);
std::vector<char32_t> DecodeUtf8(std::string_view text);

/// True for code points of scripts written without spaces, where a line may break anywhere.
bool IsBreakAnywhere(char32_t codePoint);

/// Keeps its buffers between builds, so rebuilding a text of similar length does not allocate.
class TextLayout {
public:
    /// Lays out `text` in a box of `boxSize` pixels. Throws std::invalid_argument for a
    /// non-positive size or line spacing.
    void Build(GlyphSource& glyphs, std::string_view text, const TextStyle& style, Vector2 boxSize);

    const std::vector<GlyphQuad>& Quads() const { return quads_; }
    int LineCount() const { return int(lines_.size()); }
    /// Width of each line in pixels, without trailing spaces.
    float LineWidth(int line) const { return lines_.at(size_t(line)).width; }
    /// Size of the laid-out text in pixels (widest line, lines' total height).
    Vector2 Size() const { return size_; }

private:
    struct Char {
        char32_t codePoint;
        Color color;
        const Glyph* glyph;
    };
    struct Line {
        size_t begin, end;  // range in chars_, trailing spaces and the break excluded
        float width;
    };
    void BreakLines(float maxWidth);

    std::vector<TextRun> runs_;
    std::vector<char32_t> decoded_;
    std::vector<Char> chars_;
    std::vector<Line> lines_;
    std::vector<GlyphQuad> quads_;
    Vector2 size_{0, 0};
};

}  // namespace engine
