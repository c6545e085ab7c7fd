/*
 * Rasterises glyphs on first request, packs them into rows of one texture and caches the result
 * per character and size. GlyphFor leads the way: it looks in the cache, asks FontLibrary for a
 * font, rasterises into a scratch bitmap, reserves room through Allocate and writes the coverage
 * into alpha. Allocate calls Grow when no row has room, which replaces the texture and recomputes
 * the cached uvs. Texel positions never change after placement.
 */
#include "engine/ui/GlyphAtlas.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/ui/FontLibrary.h"

namespace engine {

namespace {
constexpr int kPadding = 1;    // empty texels around each glyph so filtering does not bleed
constexpr int kWhiteSize = 3;  // the white block; its centre texel samples pure white
}  // namespace

GlyphAtlas::GlyphAtlas(FontLibrary& fonts, int width, int height, int maxHeight)
    : fonts_(fonts), maxHeight_(maxHeight) {
    if (width <= 0 || height <= 0 || maxHeight < height)
        throw std::invalid_argument("GlyphAtlas: sizes must be positive and maxHeight >= height");
    texture_ = std::make_shared<engine::Texture>(width, height);
    // White everywhere, fully transparent until a glyph writes its coverage.
    auto& px = texture_->Pixels();
    for (size_t i = 0; i < px.size(); i += 4)
        px[i] = px[i + 1] = px[i + 2] = 255;
    if (Allocate(kWhiteSize, kWhiteSize, whiteX_, whiteY_)) {
        for (int row = 0; row < kWhiteSize; ++row)
            for (int col = 0; col < kWhiteSize; ++col)
                px[(size_t(whiteY_ + row) * size_t(width) + size_t(whiteX_ + col)) * 4 + 3] = 255;
    }
}

Vector2 GlyphAtlas::WhiteUv() const {
    const float half = kWhiteSize * 0.5f;
    // For a block at (1, 1) in a 512 x 512 texture this is 2.5 / 512 on both axes; after doubling
    // the height, v becomes 2.5 / 1024.
    return {(float(whiteX_) + half) / float(texture_->Width()),
            (float(whiteY_) + half) / float(texture_->Height())};
}

FontMetrics GlyphAtlas::Metrics(int pixelSize) {
    Font* font = fonts_.Main();
    if (!font) {
        float size = float(pixelSize);
        return {size * 0.8f, -size * 0.2f, size * 1.2f};
    }
    return font->Metrics(pixelSize);
}

const Glyph& GlyphAtlas::GlyphFor(char32_t codePoint, int pixelSize) {
    if (pixelSize <= 0) throw std::invalid_argument("GlyphAtlas: pixel size must be positive");
    const uint64_t key = Key(codePoint, pixelSize);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second.glyph;

    // Stored even when no font is found or rasterising fails, so an undrawable character costs one
    // attempt and then comes from the cache with no quad.
    Entry entry{};
    Font* font = fonts_.FontFor(codePoint);
    if (font && font->Rasterize(codePoint, pixelSize, scratch_)) {
        entry.glyph.advance = scratch_.advance;
        entry.glyph.bearingX = scratch_.bearingX;
        entry.glyph.bearingY = scratch_.bearingY;
        entry.glyph.fromFallback = font == fonts_.Fallback();
        if (scratch_.width > 0 && scratch_.height > 0) {
            int x = 0, y = 0;
            // Allocate may swap the texture, so its pixels and size are read only afterwards.
            if (Allocate(scratch_.width, scratch_.height, x, y)) {
                entry.x = x;
                entry.y = y;
                entry.glyph.width = scratch_.width;
                entry.glyph.height = scratch_.height;
                auto& px = texture_->Pixels();
                const int texWidth = texture_->Width();
                for (int row = 0; row < scratch_.height; ++row)
                    for (int col = 0; col < scratch_.width; ++col)
                        px[(size_t(y + row) * texWidth + x + col) * 4 + 3] =
                            scratch_.coverage[size_t(row) * scratch_.width + col];
                texture_->MarkChanged();
                // This entry is not in the map yet, so a Grow during Allocate did not touch it;
                // its uv is worked out here from the final size.
                UpdateUv(entry);
            } else {
                // Only the first refusal is logged. The glyph keeps its advance, so text still
                // spaces correctly around it.
                if (!full_)
                    LogWarning("GlyphAtlas: atlas full at {}x{}, U+{:04X} at {} px not drawn",
                               texture_->Width(), texture_->Height(), uint32_t(codePoint),
                               pixelSize);
                full_ = true;
            }
        }
    }
    // unordered_map keeps references to its elements valid across rehashing, which is what lets
    // callers hold on to the returned glyph.
    return glyphs_.emplace(key, entry).first->second.glyph;
}

bool GlyphAtlas::Allocate(int width, int height, int& x, int& y) {
    const int w = width + kPadding, h = height + kPadding;
    // Growing adds height only, so a glyph too wide for the texture is refused before the loop
    // could grow it in vain.
    if (w + kPadding > texture_->Width()) return false;
    for (;;) {
        // The lowest shelf that is tall enough without wasting much, with room left in its row.
        Shelf* best = nullptr;
        for (Shelf& shelf : shelves_) {
            // A glyph 20 high needs h = 21 and accepts shelves from 21 to 21 + 7 + 2 = 30 rows;
            // taller ones would waste too much.
            if (shelf.height >= h && shelf.height <= h + h / 3 + 2 &&
                shelf.x + w + kPadding <= texture_->Width() &&
                (!best || shelf.height < best->height))
                best = &shelf;
        }
        if (!best) {
            // Shelves are stacked downwards in order of creation, so the free space starts below
            // the last one.
            const int top =
                shelves_.empty() ? kPadding : shelves_.back().y + shelves_.back().height;
            if (top + h <= texture_->Height()) {
                shelves_.push_back({top, h, kPadding});
                best = &shelves_.back();
            }
        }
        if (best) {
            x = best->x;
            y = best->y;
            best->x += w;
            return true;
        }
        // After growing, the search starts over; the loop ends because Grow refuses once the
        // height limit is reached.
        if (!Grow()) return false;
    }
}

bool GlyphAtlas::Grow() {
    const int width = texture_->Width(), height = texture_->Height();
    // From 512 with a limit of 4096 the heights are 1024, 2048 and 4096; with a limit of 3000,
    // growth stops at 2048.
    if (height * 2 > maxHeight_) return false;
    auto grown = std::make_shared<engine::Texture>(width, height * 2);
    auto& px = grown->Pixels();
    for (size_t i = 0; i < px.size(); i += 4)
        px[i] = px[i + 1] = px[i + 2] = 255;
    // Rows keep their place, so only the v coordinates change.
    std::copy(texture_->Pixels().begin(), texture_->Pixels().end(), px.begin());
    // Holders of the old shared pointer keep the old texture alive, but new glyphs go only to the
    // new one.
    texture_ = std::move(grown);
    ++generation_;
    for (auto& [key, entry] : glyphs_)
        if (entry.glyph.width > 0) UpdateUv(entry);
    return true;
}

void GlyphAtlas::UpdateUv(Entry& entry) const {
    const float w = float(texture_->Width()), h = float(texture_->Height());
    entry.glyph.uv = {float(entry.x) / w, float(entry.y) / h,
                      float(entry.x + entry.glyph.width) / w,
                      float(entry.y + entry.glyph.height) / h};
}

}  // namespace engine
