// The drawings of the control panel, one function per picture. Sizes are the sizes at which
// the window shows them, in units; a scale of 2 draws the same picture for "@2x" files with
// twice the pixels.
#pragma once

#include <string>

#include "canvas.h"

namespace artwork {

enum class Direction { Up, Down, Left, Right };
enum class TabGlyph { Move, Picture, Preset };

// Backgrounds.
Canvas windowBackground(int scale = 1);  // 380 × 300: title strip, tab band, edge
Canvas movePage(int scale = 1);          // 380 × 225: direction pad and zoom rail
Canvas picturePage(int scale = 1);       // 380 × 225: footer band under the list
Canvas scrolledContents(int scale = 1);  // 380 × 225, tiles seamlessly downwards
Canvas scrollAreaPanel();                // 360 × 360

// Strips of normal, hover and pressed frames side by side.
Canvas arrowStrip(Direction direction, int scale = 1);  // 63 × 10 or 30 × 21
// The tele (zoom in) or wide (zoom out) glyph; when a backdrop (of the same scale) is given
// each frame is painted onto it and comes out opaque.
Canvas zoomStrip(bool zoomIn, int scale = 1, const Canvas* backdrop = nullptr);  // 45 × 14
Canvas focusStrip(bool far);                                                     // 36 × 12

// Title strip glyphs: placed pixel by pixel at scale 1, drawn from their outlines above it.
Canvas minimiseGlyph(int scale = 1);  // 8 × 1
Canvas closeGlyph(int scale = 1);     // 6 × 6
Canvas readmeGlyph(int scale = 1);    // 8 × 8

Canvas tabIcon(TabGlyph glyph, bool on, int scale = 1);  // 40 × 47
// Border images: the style sheets slice them in units (twice as many pixels at scale 2).
Canvas framedButton(bool lit, int scale = 1);  // 84 × 34, sliced 4 px
Canvas sliderGroove(int scale = 1);            // 207 × 7, sliced 1 px
Canvas sliderFill(int scale = 1);              // 50 × 7, sliced 3 px left and right
Canvas sliderHandle(int scale = 1);            // 12 × 16, sliced 4 px
Canvas caption(const std::string& text, int width, int height);
Canvas windowIcon();  // 80 × 80

}  // namespace artwork
