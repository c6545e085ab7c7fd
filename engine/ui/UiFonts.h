// UiFonts: the engine module (engine.Module<UiFonts>()) that owns the UI's FontLibrary and the
// GlyphAtlas every Text draws from. Fonts load on first use with the configured FontSettings,
// which default to the game's look: rounded bold Comfortaa with bold Noto Sans CJK JP for CJK.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/ui/FontLibrary.h"
#include "engine/ui/GlyphAtlas.h"

namespace engine {

class Engine;

class UiFonts {
public:
    explicit UiFonts(Engine& engine);
    ~UiFonts();
    UiFonts(const UiFonts&) = delete;
    UiFonts& operator=(const UiFonts&) = delete;

    /// Comfortaa bold, with Noto Sans CJK JP bold as the CJK fallback; the environment variables
    /// BLOBROAD_FONT and BLOBROAD_FONT_FALLBACK name font files that replace them.
    static FontSettings DefaultSettings();

    /// Chooses the fonts. Call before first use; afterwards it reloads the fonts with an empty
    /// atlas (texts lay out again, as Version() changes).
    void Configure(const FontSettings& settings);
    const FontSettings& Settings() const { return settings_; }

    /// The atlas, loading the fonts first if needed; valid until the next Configure.
    GlyphAtlas& Atlas();
    FontLibrary& Fonts();
    bool Loaded() const { return atlas_ != nullptr; }
    /// Changes whenever glyph uvs laid out before become stale: a Configure or the atlas growing.
    uint64_t Version() const;

private:
    void Load();

    FontSettings settings_;
    FontLibrary fonts_;
    std::unique_ptr<GlyphAtlas> atlas_;
    uint32_t configures_ = 0;
};

}  // namespace engine
