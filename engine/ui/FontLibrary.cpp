/*
 * Picks a main and a fallback font and chooses between them per character. Load resolves each font
 * either straight from a path or by asking fontconfig for a family and style, then hands the file
 * and face index to Font::Load. FontFor then tests the main font before the fallback. The
 * fontconfig state lives only as long as one Find or Load call, while the fonts stay with the
 * library.
 */
#include "engine/ui/FontLibrary.h"

#include <fontconfig/fontconfig.h>

#include "engine/core/Log.h"

namespace engine {

namespace {

// The best file `config` knows for `family` in `style`.
std::optional<FontFile> FindIn(FcConfig* config, const std::string& family,
                               const std::string& style) {
    std::optional<FontFile> found;
    // fontconfig's name syntax: "Family:bold" asks for the family at a bold weight.
    const std::string name = style.empty() ? family : family + ":" + style;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name.c_str()));
    if (!pattern) return found;
    // The configuration's rules and then the defaults have to be applied to the pattern before
    // FcFontMatch, which expects a completed pattern.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    if (match) {
        FcChar8* file = nullptr;
        // The string returned here belongs to `match`, so it is copied into `out` before the
        // pattern is destroyed.
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
            FontFile out;
            out.path = reinterpret_cast<const char*>(file);
            int index = 0;
            // Without an index in the pattern, face 0 is used.
            if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch)
                out.faceIndex = index;
            FcChar8* matched = nullptr;
            if (FcPatternGetString(match, FC_FAMILY, 0, &matched) == FcResultMatch && matched)
                out.family = reinterpret_cast<const char*>(matched);
            found = std::move(out);
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return found;
}

// fontconfig's configuration, loaded on first need and once for both fonts (loading it reads
// every configuration file and font cache, some milliseconds each time).
class FontConfig {
public:
    ~FontConfig() {
        if (config_) FcConfigDestroy(config_);
    }
    std::optional<FontFile> Find(const std::string& family, const std::string& style) {
        if (!loaded_) {
            // Set before the attempt, so a failed load is logged once and not tried again for the
            // second font.
            loaded_ = true;
            config_ = FcInitLoadConfigAndFonts();
            if (!config_) LogError("FontLibrary: fontconfig could not load its configuration");
        }
        return config_ ? FindIn(config_, family, style) : std::nullopt;
    }

private:
    FcConfig* config_ = nullptr;
    bool loaded_ = false;
};

std::unique_ptr<Font> LoadFont(FontConfig& config, const std::string& path,
                               const std::string& family, const std::string& style,
                               const char* role) {
    // An explicit path skips fontconfig entirely; with both paths given, its configuration is
    // never loaded.
    if (!path.empty()) return Font::Load(path);
    std::optional<FontFile> file = config.Find(family, style);
    if (!file) {
        LogWarning("FontLibrary: fontconfig found no {} font for \"{}\"", role, family);
        return nullptr;
    }
    // fontconfig answers with the nearest installed font rather than failing, so only comparing
    // names reveals a substitution. The comparison is exact, so a generic alias that resolves to a
    // real family also warns.
    if (file->family != family)
        LogWarning("FontLibrary: {} font \"{}\" not installed, using \"{}\" ({})", role, family,
                   file->family, file->path);
    return Font::Load(file->path, file->faceIndex);
}

}  // namespace

FontLibrary::~FontLibrary() = default;

std::optional<FontFile> FontLibrary::Find(const std::string& family, const std::string& style) {
    FontConfig config;
    return config.Find(family, style);
}

bool FontLibrary::Load(const FontSettings& settings) {
    FontConfig config;
    // Assigning destroys the font held before, even when the new one fails to load and leaves
    // null.
    main_ = LoadFont(config, settings.path, settings.family, settings.style, "main");
    fallback_ = LoadFont(config, settings.fallbackPath, settings.fallbackFamily,
                         settings.fallbackStyle, "fallback");
    // Only the main font decides the result; FontFor copes with a null fallback.
    if (!main_) {
        LogError("FontLibrary: no main font (family \"{}\", path \"{}\")", settings.family,
                 settings.path);
        return false;
    }
    return true;
}

Font* FontLibrary::FontFor(char32_t codePoint) const {
    if (!main_) return nullptr;
    // The main font comes first, so the fallback draws only characters the main one lacks.
    if (main_->HasGlyph(codePoint)) return main_.get();
    if (fallback_ && fallback_->HasGlyph(codePoint)) return fallback_.get();
    return main_.get();
}

}  // namespace engine
