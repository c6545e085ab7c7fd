/*
 * Lays out styled text as positioned glyph quads in pixels, y down from the top of the box. Build
 * splits the text into colour runs, decodes them into chars_ with a glyph each, lets BreakLines
 * fill lines_ with index ranges into chars_, then aligns each line and emits its quads. The order
 * matters: breaking needs the glyph advances, and vertical alignment needs the line count. The
 * member buffers are refilled by each Build, so their contents last only until the next one.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {

namespace {

constexpr char32_t kReplacement = 0xFFFD;
// No line range includes a line break, so this glyph is neither measured nor drawn; it only keeps
// the pointer in chars_ valid.
const Glyph kNoGlyph{};  // placeholder for line breaks

bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000;
}

}  // namespace

// Malformed input gives replacement characters and never stops the decoding. E4 B8 AD starts with
// 4 from the lead, becomes 0x138 and then 0x4E2D.
void DecodeUtf8(std::string_view text, std::vector<char32_t>& out) {
    out.clear();
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char lead = s[i];
        int extra = 0;
        char32_t cp = 0, minimum = 0;
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1, cp = lead & 0x1F, minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2, cp = lead & 0x0F, minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3, cp = lead & 0x07, minimum = 0x10000;
        } else {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        size_t j = 1;
        for (; j <= size_t(extra); ++j) {
            if (i + j >= n || (s[i + j] & 0xC0) != 0x80) break;
            cp = (cp << 6) | (s[i + j] & 0x3F);
        }
        if (j <= size_t(extra)) {
            // Truncated sequence: replace the lead and resume at the byte that broke it.
            out.push_back(kReplacement);
            // `j` is the lead plus the continuation bytes accepted, at least 1, so the loop
            // advances: E4 B8 41 gives one replacement, then "A".
            i += j;
            continue;
        }
        // Rejects values written in more bytes than they need (C0 80 decodes to 0, below 0x80),
        // surrogates, and anything past the Unicode range.
        const bool valid = cp >= minimum && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
        out.push_back(valid ? cp : kReplacement);
        i += size_t(extra) + 1;
    }
}

std::vector<char32_t> DecodeUtf8(std::string_view text) {
    std::vector<char32_t> out;
    DecodeUtf8(text, out);
    return out;
}

bool IsBreakAnywhere(char32_t c) {
    return (c >= 0x1100 && c <= 0x11FF) ||  // Hangul Jamo
           (c >= 0x2E80 && c <= 0x9FFF) ||  // CJK radicals, punctuation, kana, unified ideographs
           (c >= 0xAC00 && c <= 0xD7AF) ||  // Hangul syllables
           (c >= 0xF900 && c <= 0xFAFF) ||  // CJK compatibility ideographs
           (c >= 0xFF00 && c <= 0xFFEF) ||  // half- and full-width forms
           (c >= 0x20000 && c <= 0x3FFFF);  // supplementary ideographs
}

void TextLayout::Build(GlyphSource& glyphs, std::string_view text, const TextStyle& style,
                       Vector2 boxSize) {
    // Written as a negation so that NaN is rejected too.
    if (!(style.size > 0)) throw std::invalid_argument("TextLayout: size must be positive");
    if (!(style.lineSpacing > 0))
        throw std::invalid_argument("TextLayout: line spacing must be positive");
    // Glyphs come in whole pixel sizes; 0.3 rounds to 0 and is raised to 1.
    const int pixelSize = std::max(1, int(std::lround(style.size)));

    if (style.richText) {
        RichText::Parse(text, style.color, runs_);
    } else {
        runs_.resize(1);
        runs_[0].text.assign(text);
        runs_[0].color = style.color;
    }
    chars_.clear();
    for (const TextRun& run : runs_) {
        DecodeUtf8(run.text, decoded_);
        for (char32_t c : decoded_) {
            if (c == U'\n') {
                chars_.push_back({c, run.color, &kNoGlyph});
                continue;
            }
            if (c < 0x20 && c != U'\t') continue;  // other control characters draw nothing
            // A tab is laid out as a space: fonts rarely have a drawable tab glyph.
            const Glyph* glyph = &glyphs.GlyphFor(c == U'\t' ? U' ' : c, pixelSize);
            // Keeps a pointer to the source's own Glyph, so a reference from GlyphFor must stay
            // valid while later characters are fetched and until the quads are made.
            chars_.push_back({c, run.color, glyph});
        }
    }

    // An infinite width is never exceeded, so without wrapping only newlines end a line.
    BreakLines(style.wrap ? boxSize.x : INFINITY);

    const FontMetrics metrics = glyphs.Metrics(pixelSize);
    const float lineHeight = metrics.lineHeight * style.lineSpacing;
    // Line spacing applies between baselines only: 3 lines with a line height of 24, ascender 18
    // and descender -5 are 2 * 24 + 23 = 71 high.
    const float textHeight = lines_.empty() ? 0
                                            : float(lines_.size() - 1) * lineHeight +
                                                  (metrics.ascender - metrics.descender);
    float top = 0;
    // Text taller than the box gives a negative top and overflows equally above and below.
    if (style.vertical == VerticalAlign::Middle) top = (boxSize.y - textHeight) * 0.5f;
    if (style.vertical == VerticalAlign::Bottom) top = boxSize.y - textHeight;

    quads_.clear();
    float widest = 0;
    for (size_t li = 0; li < lines_.size(); ++li) {
        const Line& line = lines_[li];
        widest = std::max(widest, line.width);
        float pen = 0;
        if (style.horizontal == HorizontalAlign::Center) pen = (boxSize.x - line.width) * 0.5f;
        if (style.horizontal == HorizontalAlign::Right) pen = boxSize.x - line.width;
        const float baseline = top + metrics.ascender + float(li) * lineHeight;
        for (size_t i = line.begin; i < line.end; ++i) {
            const Glyph& g = *chars_[i].glyph;
            if (g.width > 0 && g.height > 0) {
                GlyphQuad quad;
                // Only the drawn position is rounded; `pen` keeps its fraction so errors do not
                // add up: pens of 10.4 and 20.8 draw at 10 and 21.
                quad.min = {std::round(pen) + float(g.bearingX), baseline - float(g.bearingY)};
                quad.max = quad.min + Vector2(float(g.width), float(g.height));
                quad.uv = g.uv;
                quad.color = chars_[i].color;
                quads_.push_back(quad);
            }
            pen += g.advance;
        }
    }
    size_ = {widest, textHeight};
}

void TextLayout::BreakLines(float maxWidth) {
    lines_.clear();
    size_t begin = 0;
    size_t i = 0;
    float x = 0;
    // The last place the current line may end: chars before `breakEnd` stay, the next line
    // starts at `breakNext`.
    size_t breakEnd = 0, breakNext = 0;
    bool haveBreak = false;

    // Closes the line at `end` and restarts at `next`, which may lie before the current `i`; the
    // characters between are then measured again for the new line. The width is summed afresh
    // because `x` also holds trailing spaces and characters past the break.
    auto finish = [&](size_t end, size_t next) {
        size_t trimmed = end;
        while (trimmed > begin && IsSpace(chars_[trimmed - 1].codePoint))
            --trimmed;
        float width = 0;
        for (size_t k = begin; k < trimmed; ++k)
            width += chars_[k].glyph->advance;
        lines_.push_back({begin, trimmed, width});
        begin = i = next;
        x = 0;
        haveBreak = false;
    };

    while (i < chars_.size()) {
        const Char& ch = chars_[i];
        if (ch.codePoint == U'\n') {
            finish(i, i + 1);
            continue;
        }
        if (IsSpace(ch.codePoint)) {
            // Spaces never push a line over: they hang past the edge and are trimmed.
            x += ch.glyph->advance;
            breakEnd = i;
            breakNext = i + 1;
            haveBreak = true;
            ++i;
            continue;
        }
        const bool anywhere = IsBreakAnywhere(ch.codePoint);
        // An ideograph allows a break before itself, which drops no character, and once it fits,
        // one after itself.
        if (anywhere && i > begin) {
            breakEnd = breakNext = i;
            haveBreak = true;
        }
        const float next = x + ch.glyph->advance;
        // The `i > begin` test puts at least one character on a line, so a glyph wider than the
        // box cannot loop forever. With advances of 10 and a width of 40, "aa bb" reaches 50 at
        // the last b and breaks at the space, leaving "aa" with width 20.
        if (next > maxWidth && i > begin) {
            if (haveBreak)
                finish(breakEnd, breakNext);
            else
                finish(i, i);  // one word wider than the box: break inside it
            // Skip spaces carried to the start of the new line.
            while (i < chars_.size() && IsSpace(chars_[i].codePoint))
                ++i;
            begin = i;
            continue;
        }
        x = next;
        if (anywhere) {
            breakEnd = breakNext = i + 1;
            haveBreak = true;
        }
        ++i;
    }
    // A final newline opens one more, empty line, so "a\n" has two lines, while empty text has
    // none.
    if (begin < chars_.size() || (!chars_.empty() && chars_.back().codePoint == U'\n'))
        finish(chars_.size(), chars_.size());
}

}  // namespace engine
