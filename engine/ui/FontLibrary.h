// FontLibrary: the main font and its CJK fallback, found through fontconfig or given as paths.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/ui/Font.h"

namespace engine {

/// Which fonts to use. A non-empty path wins over the family name for that font.
struct FontSettings {
    std::string family = "DejaVu Sans";
    std::string fallbackFamily = "Noto Sans CJK JP";
    /// fontconfig style words for each family ("bold", "bold:italic"); empty for regular.
    std::string style;
    std::string fallbackStyle;
    std::string path;          // main font file; empty to ask fontconfig for `family`
    std::string fallbackPath;  // fallback font file; empty to ask fontconfig for `fallbackFamily`

    bool operator==(const FontSettings&) const = default;
};

/// A font file as fontconfig reports it (a collection file holds several faces).
struct FontFile {
    std::string path;
    int faceIndex = 0;
    std::string family;  // the family fontconfig matched, which may differ from the one asked
};

/// Owns the loaded fonts; fonts handed out live as long as the library or until the next Load.
class FontLibrary {
public:
    FontLibrary() = default;
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;
    FontLibrary(FontLibrary&&) = default;
    FontLibrary& operator=(FontLibrary&&) = default;

    /// The best file fontconfig knows for `family` in `style` (fontconfig words such as "bold";
    /// empty for regular), an installed substitute if the family is missing; nothing when
    /// fontconfig has no font at all.
    static std::optional<FontFile> Find(const std::string& family, const std::string& style = "");

    /// Loads both fonts. Returns false when no main font could be loaded (logged); a missing
    /// fallback is only a warning.
    bool Load(const FontSettings& settings);

    Font* Main() const { return main_.get(); }
    Font* Fallback() const { return fallback_.get(); }
    /// The font that draws `codePoint`: the main font if it has it, else the fallback if that
    /// has it, else the main font (which draws its missing-glyph box). Null before Load.
    Font* FontFor(char32_t codePoint) const;

private:
    std::unique_ptr<Font> main_, fallback_;
};

}  // namespace engine
