// Text: a UI label. Laid out in its RectTransform's rectangle with the engine's UI fonts (main
// font with CJK fallback), drawn from the glyph atlas; the colour comes from Graphic::color and
// multiplies the rich-text colours. The layout is rebuilt only when the text, the style, the
// rectangle or the canvas scale changes.
#pragma once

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

    void SetText(std::string_view text) { text_ = text; }
    const std::string& GetText() const { return text_; }

    /// The size of the laid-out text, canvas units (wrapped at the rectangle's width when wrap is
    /// on); what a label-sized background follows.
    Vector2 PreferredSize() const;
    /// The layout in pixels of the canvas's screen scale (box origin top-left, y down), built on
    /// demand; the renderer draws these quads.
    const TextLayout& Layout() const;

private:
    std::string text_;
};

}  // namespace engine
