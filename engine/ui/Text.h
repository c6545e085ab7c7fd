// Text: a UI label. Laid out in its RectTransform's rectangle with the engine's UI fonts (main
// font with CJK fallback), drawn from the glyph atlas; the colour comes from Graphic::color and
// multiplies the rich-text colours. The layout is rebuilt only when the text, the style, the
// rectangle or the canvas scale changes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace engine {

class Text : public Graphic {
public:
    Text() { raycastTarget = false; }

    /// Font size, canvas units.
    float fontSize = 40;
    HorizontalAlign horizontal = HorizontalAlign::Center;
    VerticalAlign vertical = VerticalAlign::Middle;
    float lineSpacing = 1;
    bool wrap = true;
    bool richText = true;

    /// Only a different text counts as a change (and lays the text out again).
    void SetText(std::string_view text);
    const std::string& GetText() const { return text_; }

    /// The size of the laid-out text, canvas units (wrapped at the rectangle's width when wrap is
    /// on); what a label-sized background follows.
    Vector2 PreferredSize() const;
    /// Sets fontSize to `size`, or smaller (whole units) so that the text fits `width` canvas
    /// units on one line: a label that a longer language would push out of its box.
    void FitFontSize(float size, float width);
    /// The layout in pixels of the canvas's screen scale (box origin top-left, y down), built on
    /// demand; the renderer draws these quads.
    const TextLayout& Layout() const;
    /// Pixels per canvas unit of the canvas this text is on (1 without one).
    float ScaleFactor() const;

private:
    // What the cached layout was built from; any difference rebuilds it.
    struct BuiltKey {
        uint64_t textVersion = ~uint64_t(0);
        uint64_t fontsVersion = 0;
        TextStyle style;
        Vector2 box{-1, -1};
    };
    TextStyle CurrentStyle(float scale) const;

    std::string text_;
    uint64_t textVersion_ = 0;
    mutable TextLayout layout_;
    mutable BuiltKey built_;
};

}  // namespace engine
