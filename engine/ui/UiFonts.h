// UiFonts: the engine module (engine.Module<UiFonts>()) that owns the UI's FontLibrary and the
// GlyphAtlas every Text draws from. Fonts load on first use with the configured FontSettings,
// which default to the game's look: rounded bold Comfortaa with bold Noto Sans CJK JP for CJK.
// A program that will draw text can have them loaded on another thread ahead of that use.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/BackgroundTask.h"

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

    /// Starts loading the fonts of the current settings on another thread; the first use takes
    /// them (waiting for them if need be) unless the settings changed meanwhile. Nothing when
    /// they are loaded or loading already.
    void LoadInBackground();

    /// The atlas, loading the fonts first if needed; valid until the next Configure.
    GlyphAtlas& Atlas();
    FontLibrary& Fonts();
    bool Loaded() const { return atlas_ != nullptr; }
    /// Changes whenever glyph uvs laid out before become stale: a Configure or the atlas growing.
    uint64_t Version() const;

private:
    void Load();

    struct LoadedFonts {
        FontLibrary fonts;
        bool ok = false;
    };

    FontSettings settings_;
    FontLibrary fonts_;
    std::unique_ptr<BackgroundTask<LoadedFonts>> loading_;  // fonts for loadingFor_, on their way
    FontSettings loadingFor_;
    std::unique_ptr<GlyphAtlas> atlas_;
    uint32_t configures_ = 0;
};

}  // namespace engine
