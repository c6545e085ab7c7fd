// GlyphAtlas: glyphs rasterised on demand into one shelf-packed RGBA8 texture, and GlyphSource,
// the glyph lookup text layout uses.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"
#include "engine/ui/Font.h"

namespace engine {

class FontLibrary;

/// A glyph placed in an atlas. Sizes and offsets in pixels; uv in 0..1 of the atlas texture.
struct Glyph {
    float advance = 0;          // pen movement after the glyph
    int bearingX = 0;           // pen position to the quad's left edge
    int bearingY = 0;           // baseline to the quad's top edge (up is positive)
    int width = 0, height = 0;  // quad size; 0 for blanks and glyphs that did not fit
    Vector4 uv{0, 0, 0, 0};     // (u0, v0, u1, v1), v0 at the top row
    bool fromFallback = false;  // drawn by the fallback font
};

/// Glyph lookup for layout: metrics per code point and pixel size.
class GlyphSource {
public:
    virtual ~GlyphSource() = default;
    /// The glyph for `codePoint`; the reference stays valid until the source is destroyed.
    virtual const Glyph& GlyphFor(char32_t codePoint, int pixelSize) = 0;
    virtual FontMetrics Metrics(int pixelSize) = 0;
};

/// Rasterises through a FontLibrary it does not own (which must outlive the atlas). When a glyph
/// does not fit, the texture doubles in height up to `maxHeight` (a new Texture object: read
/// AtlasTexture() again after GlyphFor); past that the glyph gets no quad and a warning is logged.
class GlyphAtlas : public GlyphSource {
public:
    /// Throws std::invalid_argument for non-positive sizes or maxHeight below height.
    GlyphAtlas(FontLibrary& fonts, int width = 512, int height = 512, int maxHeight = 4096);

    const Glyph& GlyphFor(char32_t codePoint, int pixelSize) override;
    FontMetrics Metrics(int pixelSize) override;

    /// White texels with glyph coverage in alpha.
    const std::shared_ptr<engine::Texture>& AtlasTexture() const { return texture_; }
    int GlyphCount() const { return int(glyphs_.size()); }
    /// The uv (u, v) of an opaque white texel, so solid quads can share the atlas texture (and a
    /// draw call) with text. Changes when the texture grows.
    Vector2 WhiteUv() const;
    /// Goes up each time the texture is replaced (it grew): uvs read before are stale.
    int Generation() const { return generation_; }
    /// True once a glyph has been refused for lack of room.
    bool Full() const { return full_; }

private:
    struct Shelf {
        int y, height, x;  // top row, row count, next free column
    };
    struct Entry {
        Glyph glyph;
        int x, y;  // top-left texel of the glyph's rectangle
    };
    static uint64_t Key(char32_t codePoint, int pixelSize) {
        return (uint64_t(pixelSize) << 32) | uint64_t(codePoint);
    }
    bool Allocate(int width, int height, int& x, int& y);
    bool Grow();
    void UpdateUv(Entry& entry) const;

    FontLibrary& fonts_;
    int maxHeight_;
    std::shared_ptr<engine::Texture> texture_;
    std::vector<Shelf> shelves_;
    std::unordered_map<uint64_t, Entry> glyphs_;
    GlyphBitmap scratch_;
    int whiteX_ = 0, whiteY_ = 0;  // top-left texel of the opaque white block
    int generation_ = 0;
    bool full_ = false;
};

}  // namespace engine
