// The colours of the control panel's artwork. The window's style sheet fixes the accent
// (the selected tab) and the tab greys; everything else is chosen to sit with them.
#pragma once

#include "canvas.h"

namespace artwork::palette {

inline const Color accent = rgb(255, 209, 0);  // the selected tab
inline const Color accentLight = rgb(255, 224, 77);
inline const Color accentDeep = rgb(222, 178, 0);  // grips and edges on light surfaces
inline const Color accentEdge = rgb(138, 107, 0);  // outline of a lit glyph
inline const Color tabGrey = rgb(216, 216, 216);   // an unselected tab

inline const Color ink = rgb(32, 36, 42);          // text-dark glyphs, hover
inline const Color glyph = rgb(104, 110, 119);     // glyphs at rest
inline const Color glyphOff = rgb(92, 97, 105);    // tab icons on a grey tab
inline const Color frame = rgb(178, 182, 189);     // outer edge of the window and controls
inline const Color hairline = rgb(220, 222, 226);  // dividers
inline const Color groove = rgb(228, 230, 233);

inline const Color white = rgb(255, 255, 255);
inline const Color card = rgb(255, 255, 255);     // raised panels on a page
inline const Color surface = rgb(245, 246, 247);  // pages
inline const Color field = rgb(250, 250, 251);    // scrolled contents
inline const Color band = rgb(234, 235, 237);     // behind the tab bar and the page footer
inline const Color shadow = rgb(20, 28, 40);

}  // namespace artwork::palette
