/*
 * Turns tagged text into coloured runs in one pass. Parse looks for a tag at each `<`, and Append
 * emits the plain text before a tag in the colour then current, while a stack remembers the
 * colours to return to. StripTags runs the same parser and joins the runs, so both agree on what
 * counts as a tag.
 */
#include "engine/ui/RichText.h"

#include <optional>

namespace engine {

namespace {

constexpr std::string_view kOpen = "<color=#";
constexpr std::string_view kClose = "</color>";

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

/// Reads an opening tag at the start of `text`: its colour and its length in bytes.
std::optional<std::pair<Color, size_t>> ReadOpenTag(std::string_view text) {
    if (!text.starts_with(kOpen)) return std::nullopt;
    const size_t end = text.find('>', kOpen.size());
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view hex = text.substr(kOpen.size(), end - kOpen.size());
    // Six digits leave the alpha at 1. For "<color=#FF0000>" `end` is 14, the six digits start at
    // 8 and the returned length is 15.
    if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
    float channels[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < hex.size(); i += 2) {
        const int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        channels[i / 2] = float(hi * 16 + lo) / 255.f;
    }
    return std::pair{Color{channels[0], channels[1], channels[2], channels[3]}, end + 1};
}

// `used` counts the runs written in this parse; entries beyond it are leftovers whose strings are
// overwritten to reuse their memory. Text in the last run's colour joins that run, so a tag that
// repeats the current colour makes no new run.
void Append(std::vector<TextRun>& out, size_t& used, std::string_view text, const Color& color) {
    if (text.empty()) return;
    if (used > 0 && out[used - 1].color == color) {
        out[used - 1].text.append(text);
        return;
    }
    if (used == out.size()) out.emplace_back();
    out[used].text.assign(text);
    out[used].color = color;
    ++used;
}

}  // namespace

// `text` must not view a string held in `out`, since the runs there are overwritten while `text`
// is still being read.
void RichText::Parse(std::string_view text, const Color& baseColor, std::vector<TextRun>& out) {
    size_t used = 0;
    // Small fixed stack: nesting deeper than this is unusual; deeper tags still parse but close
    // back to the deepest remembered colour.
    constexpr int kMaxDepth = 16;
    Color stack[kMaxDepth];
    int depth = 0;
    Color current = baseColor;
    size_t plainStart = 0, i = 0;
    while (i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        const std::string_view rest = text.substr(i);
        if (auto open = ReadOpenTag(rest)) {
            Append(out, used, text.substr(plainStart, i - plainStart), current);
            if (depth < kMaxDepth) stack[depth] = current;
            // Counts on past kMaxDepth so that every close tag still pairs with an open one; only
            // the stack index is capped.
            ++depth;
            current = open->first;
            i += open->second;
            plainStart = i;
        } else if (depth > 0 && rest.starts_with(kClose)) {
            Append(out, used, text.substr(plainStart, i - plainStart), current);
            --depth;
            current = stack[depth < kMaxDepth ? depth : kMaxDepth - 1];
            i += kClose.size();
            plainStart = i;
        } else {
            // plainStart stays put, so a `<` that starts no valid tag comes out with the
            // surrounding plain text.
            ++i;
        }
    }
    Append(out, used, text.substr(plainStart), current);
    out.resize(used);
}

std::vector<TextRun> RichText::Parse(std::string_view text, const Color& baseColor) {
    std::vector<TextRun> out;
    Parse(text, baseColor, out);
    return out;
}

std::string RichText::StripTags(std::string_view text) {
    std::string plain;
    for (const TextRun& run : Parse(text, Color::White()))
        plain += run.text;
    return plain;
}

}  // namespace engine
