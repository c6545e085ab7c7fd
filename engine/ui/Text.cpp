#include "engine/ui/Text.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFonts.h"

namespace engine {
void Text::SetText(std::string_view text) {
    if (text_ == text) return;
    text_.assign(text.data(), text.size());
    ++textVersion_;
}

float Text::ScaleFactor() const {
    const RectTransform* rect = GetRectTransform();
    const Canvas* canvas = rect ? rect->GetCanvas() : GetComponentInParent<Canvas>();
    return canvas ? canvas->ScaleFactor() : 1.0f;
}

// Layout colours stay white: Graphic::color multiplies them when drawn, so a colour change (or
// a fade) does not lay the text out again.
TextStyle Text::CurrentStyle(float scale) const {
    TextStyle style;
    style.size = fontSize * scale;
    style.color = Color::White();
    style.horizontal = horizontal;
    style.vertical = vertical;
    style.lineSpacing = lineSpacing;
    style.wrap = wrap;
    style.richText = richText;
    return style;
}

const TextLayout& Text::Layout() const {
    UiFonts& fonts = GetEngine().Module<UiFonts>();
    GlyphAtlas& atlas = fonts.Atlas();
    const float scale = ScaleFactor();
    const TextStyle style = CurrentStyle(scale);
    Vector2 box{0, 0};
    if (const RectTransform* rect = GetRectTransform()) {
        const UiRect r = rect->Rect();
        box = {r.width * scale, r.height * scale};
    }
    if (built_.textVersion == textVersion_ && built_.fontsVersion == fonts.Version() &&
        built_.box == box && built_.style == style)
        return layout_;

    if (style.size > 0 && lineSpacing > 0) {
        layout_.Build(atlas, text_, style, box);
    } else {
        layout_.Build(atlas, "", TextStyle{}, box);  // nothing to show at a size of zero
    }
    // Building may have grown the atlas; the key takes the version after it.
    built_ = {textVersion_, fonts.Version(), style, box};
    return layout_;
}

Vector2 Text::PreferredSize() const {
    return Layout().Size() / ScaleFactor();
}

void Text::FitFontSize(float size, float width) {
    fontSize = size;
    const bool wrapped = wrap;
    wrap = false;  // measured on one line
    const float preferred = PreferredSize().x;
    wrap = wrapped;
    if (preferred > width) fontSize = std::floor(size * width / preferred);
}

}  // namespace engine
