/*
 * Wraps a FreeType face to answer glyph lookups, vertical metrics and single-glyph bitmaps. Load
 * builds the library and face inside an Impl, and a Font exists only once all its checks have
 * passed. The face holds one current pixel size, shared by Metrics and Rasterize, so both go
 * through SetPixelSize before reading anything from it. Each font has its own FreeType library.
 */
#include "engine/ui/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "engine/core/Log.h"

namespace engine {

struct Font::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    int pixelSize = 0;  // size currently set on the face, 0 before the first
    // The face belongs to the library, so it is released first. Both checks matter because Load
    // can fail with either still null.
    ~Impl() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

// Every early return drops `impl`, whose destructor releases whatever had been created by then.
std::unique_ptr<Font> Font::Load(const std::string& path, int faceIndex) {
    auto impl = std::make_unique<Impl>();
    if (FT_Error err = FT_Init_FreeType(&impl->library)) {
        LogError("Font {}: FreeType initialisation failed (error {})", path, err);
        return nullptr;
    }
    if (FT_Error err = FT_New_Face(impl->library, path.c_str(), faceIndex, &impl->face)) {
        LogError("Font {}: cannot load face {} (FreeType error {})", path, faceIndex, err);
        return nullptr;
    }
    if (!FT_IS_SCALABLE(impl->face)) {
        LogError("Font {}: not a scalable font", path);
        return nullptr;
    }
    FT_Select_Charmap(impl->face, FT_ENCODING_UNICODE);
    std::string family = impl->face->family_name ? impl->face->family_name : "";
    return std::unique_ptr<Font>(new Font(std::move(impl), path, std::move(family)));
}

Font::Font(std::unique_ptr<Impl> impl, std::string path, std::string family)
    : impl_(std::move(impl)), path_(std::move(path)), family_(std::move(family)) {}

// Defined here because the header only declares Impl, and unique_ptr needs the full type to delete
// it.
Font::~Font() = default;

bool Font::HasGlyph(char32_t codePoint) const {
    // FreeType returns glyph index 0 for a character the face lacks.
    return FT_Get_Char_Index(impl_->face, FT_ULong(codePoint)) != 0;
}

bool Font::SetPixelSize(int pixelSize) {
    if (pixelSize <= 0) throw std::invalid_argument("Font: pixel size must be positive");
    if (impl_->pixelSize == pixelSize) return true;
    if (FT_Error err = FT_Set_Pixel_Sizes(impl_->face, 0, FT_UInt(pixelSize))) {
        LogError("Font {}: cannot set pixel size {} (FreeType error {})", path_, pixelSize, err);
        // The cached size is forgotten so that the next call sets it again instead of trusting the
        // old one.
        impl_->pixelSize = 0;
        return false;
    }
    impl_->pixelSize = pixelSize;
    return true;
}

FontMetrics Font::Metrics(int pixelSize) {
    if (!SetPixelSize(pixelSize)) {
        // Plausible proportions stand in when the size is refused: 20 px gives 16, -4 and 24.
        float size = float(pixelSize);
        return {size * 0.8f, -size * 0.2f, size * 1.2f};
    }
    const FT_Size_Metrics& m = impl_->face->size->metrics;
    // FreeType gives these in 1/64 pixel, so an ascender of 1184 is 18.5 px.
    return {float(m.ascender) / 64.f, float(m.descender) / 64.f, float(m.height) / 64.f};
}

bool Font::Rasterize(char32_t codePoint, int pixelSize, GlyphBitmap& out) {
    // Cleared before anything can fail, so a false return never leaves the previous glyph behind;
    // clear() keeps the buffer's capacity for reuse.
    out.width = out.height = out.bearingX = out.bearingY = 0;
    out.advance = 0;
    out.coverage.clear();
    if (!SetPixelSize(pixelSize)) return false;
    FT_Face face = impl_->face;
    if (FT_Error err = FT_Load_Char(face, FT_ULong(codePoint), FT_LOAD_RENDER)) {
        LogWarning("Font {}: cannot render U+{:04X} (FreeType error {})", path_,
                   uint32_t(codePoint), err);
        return false;
    }
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    out.advance = float(slot->advance.x) / 64.f;
    out.bearingX = slot->bitmap_left;
    out.bearingY = slot->bitmap_top;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) {
        // Only anti-aliased grey bitmaps are expected from scalable outlines; keep the advance.
        return true;
    }
    out.width = int(bitmap.width);
    out.height = int(bitmap.rows);
    out.coverage.resize(size_t(out.width) * out.height);
    for (int row = 0; row < out.height; ++row) {
        const int pitch = bitmap.pitch;
        // A negative pitch means the rows are stored bottom-up: for 10 rows, output row 0 is read
        // from stored row 9.
        const unsigned char* src = pitch >= 0 ? bitmap.buffer + row * pitch
                                              : bitmap.buffer + (out.height - 1 - row) * (-pitch);
        // Copied row by row because the pitch may be wider than the glyph, while `coverage` is
        // tightly packed.
        std::memcpy(out.coverage.data() + size_t(row) * out.width, src, size_t(out.width));
    }
    return true;
}

}  // namespace engine
