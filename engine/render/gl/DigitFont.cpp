/*
 * Looks up one row of a character's pixels by scanning a small constant table; a row out of range
 * or a character not in the table gives 0, a blank row.
 */
#include "engine/render/gl/DigitFont.h"

namespace engine::gl {
namespace {

struct Glyph {
    char c;
    // Top row first, three bits each: '7' is 7, 1, 1, 1, 1, a full bar over the right column.
    uint8_t rows[DigitFont::kHeight];
};

constexpr Glyph kGlyphs[] = {
    {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}}, {'2', {7, 1, 7, 4, 7}}, {'3', {7, 1, 7, 1, 7}},
    {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 7, 1, 7}}, {'6', {7, 4, 7, 5, 7}}, {'7', {7, 1, 1, 1, 1}},
    {'8', {7, 5, 7, 5, 7}}, {'9', {7, 5, 7, 1, 7}}, {'.', {0, 0, 0, 0, 2}}, {'C', {7, 4, 4, 4, 7}},
    {'D', {6, 5, 5, 5, 6}}, {'I', {7, 2, 2, 2, 7}}, {'M', {5, 7, 7, 5, 5}}, {'P', {6, 5, 6, 4, 4}},
    {'R', {6, 5, 6, 5, 5}}, {'S', {3, 4, 2, 1, 6}}, {'T', {7, 2, 2, 2, 2}}, {'U', {5, 5, 5, 5, 7}},
};

}  // namespace

uint8_t DigitFont::Row(char c, int row) {
    if (row < 0 || row >= kHeight) return 0;
    for (const Glyph& g : kGlyphs)
        if (g.c == c) return g.rows[row];
    return 0;
}

}  // namespace engine::gl
