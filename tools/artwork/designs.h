// The drawings of the control panel, one function per picture. Sizes are the sizes at which
// the window shows them.
#pragma once

#include <string>

#include "canvas.h"

namespace artwork {

enum class Direction { Up, Down, Left, Right };
enum class TabGlyph { Move, Picture, Preset };

// Backgrounds.
Canvas windowBackground();  // 380 × 300: title strip, tab band, edge
Canvas movePage();          // 380 × 225: direction pad and zoom rail
Canvas picturePage();       // 380 × 225: footer band under the list
Canvas scrolledContents();  // 380 × 225, tiles seamlessly downwards
Canvas scrollAreaPanel();   // 360 × 360

// Strips of normal, hover and pressed frames side by side.
Canvas arrowStrip(Direction direction);  // 63 × 10 or 30 × 21
// The tele (zoom in) or wide (zoom out) glyph; when a backdrop is given each frame is
// painted onto it and comes out opaque.
Canvas zoomStrip(bool zoomIn, const Canvas* backdrop = nullptr);  // 45 × 14
Canvas focusStrip(bool far);                                      // 36 × 12

// Title strip glyphs.
Canvas minimiseGlyph();  // 8 × 1
Canvas closeGlyph();     // 6 × 6
Canvas readmeGlyph();    // 8 × 8

Canvas tabIcon(TabGlyph glyph, bool on);  // 40 × 47
Canvas framedButton(bool lit);            // 84 × 34, sliced 4 px
Canvas sliderGroove();                    // 207 × 7, sliced 1 px
Canvas sliderFill();                      // 50 × 7, sliced 3 px left and right
Canvas sliderHandle();                    // 12 × 16, sliced 4 px
Canvas caption(const std::string& text, int width, int height);
Canvas windowIcon();  // 80 × 80

}  // namespace artwork
