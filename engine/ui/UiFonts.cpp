#include "engine/ui/UiFonts.h"

#include <cstdlib>

#include "engine/core/Log.h"

namespace engine {

UiFonts::UiFonts(Engine& /*engine*/) : settings_(DefaultSettings()) {}

UiFonts::~UiFonts() = default;

FontSettings UiFonts::DefaultSettings() {
    FontSettings s;
    s.family = "Comfortaa";
    s.style = "bold";
    s.fallbackFamily = "Noto Sans CJK JP";
    s.fallbackStyle = "bold";
    // Font files chosen by the user win over the families (a font without fontconfig, say).
    if (const char* path = std::getenv("BLOBROAD_FONT")) s.path = path;
    if (const char* path = std::getenv("BLOBROAD_FONT_FALLBACK")) s.fallbackPath = path;
    return s;
}

void UiFonts::Configure(const FontSettings& settings) {
    settings_ = settings;
    ++configures_;
    if (atlas_) {
        atlas_.reset();  // before the fonts it refers to
        Load();
    }
}

void UiFonts::LoadInBackground() {
    if (atlas_ || loading_) return;
    loadingFor_ = settings_;
    loading_ = std::make_unique<BackgroundTask<LoadedFonts>>([settings = settings_] {
        LoadedFonts loaded;
        loaded.ok = loaded.fonts.Load(settings);
        return loaded;
    });
}

void UiFonts::Load() {
    bool ok = false;
    if (loading_) {
        LoadedFonts loaded = loading_->Take();
        loading_.reset();
        if (loadingFor_ == settings_) {
            fonts_ = std::move(loaded.fonts);
            ok = loaded.ok;
        } else {
            ok = fonts_.Load(settings_);
        }
    } else {
        ok = fonts_.Load(settings_);
    }
    // A failed load is logged by the library; the atlas then gives empty glyphs.
    if (!ok) LogWarning("UiFonts: no main font for \"{}\"; text will not show", settings_.family);
    atlas_ = std::make_unique<GlyphAtlas>(fonts_);
}

GlyphAtlas& UiFonts::Atlas() {
    if (!atlas_) Load();
    return *atlas_;
}

FontLibrary& UiFonts::Fonts() {
    if (!atlas_) Load();
    return fonts_;
}

uint64_t UiFonts::Version() const {
    const uint32_t generation = atlas_ ? uint32_t(atlas_->Generation()) : 0;
    return (uint64_t(configures_) << 32) | generation;
}

}  // namespace engine
