// Font: one font face loaded from a file with FreeType, rasterising single glyphs at a pixel size.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// Vertical metrics of a face at one pixel size, in pixels (y up from the baseline).
struct FontMetrics {
    float ascender = 0;    // baseline to the top of the tallest glyphs, positive
    float descender = 0;   // baseline to the bottom of descenders, negative
    float lineHeight = 0;  // baseline-to-baseline distance
};

/// A rasterised glyph: 8-bit coverage rows (top row first) and its placement, in pixels.
struct GlyphBitmap {
    int width = 0, height = 0;
    int bearingX = 0;               // pen position to the bitmap's left edge
    int bearingY = 0;               // baseline to the bitmap's top edge (up is positive)
    float advance = 0;              // pen movement after the glyph
    std::vector<uint8_t> coverage;  // width * height bytes
};

class Font {
public:
    /// Loads face `faceIndex` of the file at `path`; null, with the reason logged, on failure.
    static std::unique_ptr<Font> Load(const std::string& path, int faceIndex = 0);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& Path() const { return path_; }
    const std::string& FamilyName() const { return family_; }
    /// True when the face has a glyph for `codePoint` (not the missing-glyph box).
    bool HasGlyph(char32_t codePoint) const;
    FontMetrics Metrics(int pixelSize);
    /// Renders `codePoint` into `out` (reusing its buffer). False, with `out` emptied, on failure.
    bool Rasterize(char32_t codePoint, int pixelSize, GlyphBitmap& out);

private:
    struct Impl;
    explicit Font(std::unique_ptr<Impl> impl, std::string path, std::string family);
    bool SetPixelSize(int pixelSize);

    std::unique_ptr<Impl> impl_;
    std::string path_, family_;
};

}  // namespace engine
