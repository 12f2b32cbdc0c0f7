// Glyph bitmaps of the pixel font: seven rows each, '#' lit. Only the letters that the
// captions need are drawn.
#include "pixel_font.h"

#include <map>
#include <stdexcept>
#include <vector>

namespace artwork {

namespace {

using Glyph = std::vector<std::string>;

// Built once, on first use, and shared by every lookup. A glyph's width is read from its first row
// alone, so all seven rows of a glyph keep the same length.
const std::map<char, Glyph>& glyphs() {
    static const std::map<char, Glyph> table = {
        {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
        {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
        {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
        {'Z', {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
        {'-', {"...", "...", "...", "###", "...", "...", "..."}},
        {'a', {"....", "....", ".##.", "...#", ".###", "#..#", ".###"}},
        {'c', {"....", "....", ".###", "#...", "#...", "#...", ".###"}},
        {'e', {"....", "....", ".##.", "#..#", "####", "#...", ".###"}},
        {'i', {"#", ".", "#", "#", "#", "#", "#"}},
        {'k', {"#...", "#...", "#..#", "#.#.", "##..", "#.#.", "#..#"}},
        {'l', {"#", "#", "#", "#", "#", "#", "#"}},
        {'m', {".....", ".....", "####.", "#.#.#", "#.#.#", "#.#.#", "#.#.#"}},
        {'n', {"....", "....", "###.", "#..#", "#..#", "#..#", "#..#"}},
        {'o', {"....", "....", ".##.", "#..#", "#..#", "#..#", ".##."}},
        {'r', {"...", "...", "#.#", "##.", "#..", "#..", "#.."}},
        {'s', {"....", "....", ".###", "#...", ".##.", "...#", "###."}},
        {'t', {".#..", ".#..", "###.", ".#..", ".#..", ".#..", "..##"}},
        {'u', {"....", "....", "#..#", "#..#", "#..#", "#..#", ".###"}},
    };
    return table;
}

const Glyph& glyphFor(char c) {
    const auto it = glyphs().find(c);
    if (it == glyphs().end()) {
        // Any character missing from the table, space included, throws std::invalid_argument, so a
        // caption with an undrawn letter fails at once rather than leaving a gap.
        throw std::invalid_argument(std::string("no pixel glyph for '") + c + "'");
    }
    return it->second;
}

}  // namespace

// Adds each glyph's column count plus one spacing column, then drops the trailing one; e.g. "Fi"
// gives (5+1)+(1+1)-1 = 7. Empty text returns 0, not -1.
int pixelTextWidth(const std::string& text) {
    int width = 0;
    for (char c : text) {
        width += static_cast<int>(glyphFor(c)[0].size()) + 1;
    }
    return text.empty() ? 0 : width - 1;
}

void drawPixelText(Canvas& canvas, int x, int y, const std::string& text, const Color& color) {
    // Adding 0.5 before truncating rounds each 0..1 channel to the nearest 8-bit value.
    const int r = static_cast<int>(color.r * 255 + 0.5), g = static_cast<int>(color.g * 255 + 0.5),
              b = static_cast<int>(color.b * 255 + 0.5), a = static_cast<int>(color.a * 255 + 0.5);
    for (char c : text) {
        const Glyph& glyph = glyphFor(c);
        for (size_t row = 0; row < glyph.size(); ++row) {
            for (size_t col = 0; col < glyph[row].size(); ++col) {
                // Only '#' cells are written, and setPixel replaces them; '.' cells leave the
                // canvas pixel untouched.
                if (glyph[row][col] == '#') {
                    canvas.setPixel(x + static_cast<int>(col), y + static_cast<int>(row), r, g, b,
                                    a);
                }
            }
        }
        // Advances by the same width plus one column that pixelTextWidth counts, so a text centred
        // from that width lands where it was measured.
        x += static_cast<int>(glyph[0].size()) + 1;
    }
}

}  // namespace artwork
