// A small proportional pixel font, cap height 7, for the caption images.
#pragma once

#include <string>

#include "canvas.h"

namespace artwork {

// Width in pixels of a text, one blank column between letters.
int pixelTextWidth(const std::string& text);
// Draws a text with its top-left corner at (x, y), every lit pixel in the colour.
void drawPixelText(Canvas& canvas, int x, int y, const std::string& text, const Color& color);

}  // namespace artwork
